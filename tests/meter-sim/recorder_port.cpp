#include "recorder_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace meter_sim_test {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

short WaitForEvents(int fd, Clock::time_point deadline) {
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, MillisecondsLeft(deadline)) > 0 ? line.revents : 0;
}

}  // namespace

RecorderPort::RecorderPort(const std::string& port_name) {
    fd_ = ::open(("/dev/" + port_name).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (fd_ < 0 || ::tcgetattr(fd_, &settings) != 0) return;
    ::cfmakeraw(&settings);
    ::tcsetattr(fd_, TCSANOW, &settings);
}

RecorderPort::~RecorderPort() {
    if (fd_ >= 0) ::close(fd_);
}

void RecorderPort::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written <= 0 && errno != EINTR) return;
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string RecorderPort::ReadAvailable() {
    std::string received;
    std::array<char, 256> chunk{};
    while (WaitForEvents(fd_, Clock::now()) & POLLIN) {
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count <= 0) break;
        received.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return received;
}

std::string RecorderPort::Read(std::size_t count) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    std::string received;
    std::array<char, 256> chunk{};
    while (received.size() < count && (WaitForEvents(fd_, deadline) & POLLIN)) {
        const ssize_t got =
            ::read(fd_, chunk.data(), std::min(chunk.size(), count - received.size()));
        if (got <= 0) break;
        received.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return received;
}

void RecorderPort::DiscardInput() {
    ::tcflush(fd_, TCIFLUSH);
}

bool RecorderPort::WaitForHangUp() {
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        const short events = WaitForEvents(fd_, deadline);
        if (events & (POLLHUP | POLLERR)) return true;
        if (!(events & POLLIN)) continue;
        std::array<char, 256> chunk{};
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count == 0 || (count < 0 && errno == EIO)) return true;
    }
    return false;
}

}  // namespace meter_sim_test
