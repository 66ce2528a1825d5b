#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "support/patience.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Exec(const std::string& path, const std::vector<std::string>& args, int output) {
    // Killed when the test's process goes, even by an abort that runs no destructor.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(output, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) Exec(path, args, pipe_ends[1]);
    ::close(pipe_ends[1]);
    output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
}

std::optional<std::string> ChildProcess::ReadLine() {
    const Clock::time_point deadline = Clock::now() + kPatience;
    std::string line;
    char byte = 0;
    while (Clock::now() < deadline) {
        pollfd output{output_, POLLIN, 0};
        if (::poll(&output, 1, 100) <= 0) continue;
        if (::read(output_, &byte, 1) != 1) break;
        if (byte == '\n') return line;
        line += byte;
    }
    return std::nullopt;
}

bool ChildProcess::Running() {
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Stop() {
    Signal(SIGTERM);
    return WaitForExit();
}

// The process's own descriptor becomes readable when it ends: the wait is for that event.
int ChildProcess::WaitForExit() {
    const Clock::time_point deadline = Clock::now() + kPatience;
    const int ended = pid_ > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
    int status = 0;
    while (pid_ > 0 && Clock::now() < deadline) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            if (ended >= 0) ::close(ended);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // A kernel without process descriptors is looked at again every 10 ms instead.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{ended, POLLIN, 0};
        ::poll(&watched, 1, ended >= 0 ? static_cast<int>(std::max<long>(left.count(), 0)) : 10);
    }
    if (ended >= 0) ::close(ended);
    return -1;
}

}  // namespace testing_support
