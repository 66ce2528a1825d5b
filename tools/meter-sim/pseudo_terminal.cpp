#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/error.h"

namespace meter_sim {

namespace {

[[noreturn]] void RaiseSystemError(std::string_view step) {
    throw core::Error(std::string(step) + ": " + std::strerror(errno));
}

void MakeRaw(const std::string& slave_path) {
    // Opening the recorder's end once is the portable way to reach its line settings.
    const int slave = ::open(slave_path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) RaiseSystemError("open " + slave_path);
    termios settings{};
    bool done = ::tcgetattr(slave, &settings) == 0;
    if (done) {
        ::cfmakeraw(&settings);
        done = ::tcsetattr(slave, TCSANOW, &settings) == 0;
    }
    const int saved_errno = errno;
    ::close(slave);
    errno = saved_errno;
    if (!done) RaiseSystemError("raw mode on " + slave_path);
}

bool IsHangUp(int error) {
    return error == EIO;
}

// Poll reports a hang-up at once and again and again; this spaces the checks out while no
// recorder has the port open.
constexpr std::chrono::milliseconds kDetachedPause{20};

constexpr std::string_view kDevicePrefix = "/dev/";

}  // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) RaiseSystemError("posix_openpt");
    try {
        if (::grantpt(master_) != 0) RaiseSystemError("grantpt");
        if (::unlockpt(master_) != 0) RaiseSystemError("unlockpt");
        const char* name = ::ptsname(master_);
        if (name == nullptr) RaiseSystemError("ptsname");
        slavePath_ = name;
        MakeRaw(slavePath_);
        const int flags = ::fcntl(master_, F_GETFL);
        if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
            RaiseSystemError("non-blocking master");
        }
    } catch (...) {
        Close();
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

std::string PseudoTerminal::Name() const {
    return slavePath_.starts_with(kDevicePrefix) ? slavePath_.substr(kDevicePrefix.size())
                                                 : slavePath_;
}

std::optional<Port::Events> PseudoTerminal::Wait(bool want_write, int timeout_ms) {
    pollfd line{master_, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0};
    if (::poll(&line, 1, timeout_ms) < 0) return std::nullopt;
    return Events{(line.revents & POLLIN) != 0, (line.revents & POLLHUP) == 0};
}

void PseudoTerminal::IdleWhileDetached() {
    std::this_thread::sleep_for(kDetachedPause);
}

void PseudoTerminal::Close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

PseudoTerminal::Transfer PseudoTerminal::ReadAvailable(std::string& received) {
    std::array<char, 256> chunk{};
    for (;;) {
        const ssize_t count = ::read(master_, chunk.data(), chunk.size());
        if (count > 0) {
            received.append(chunk.data(), static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        return count < 0 && IsHangUp(errno) ? Transfer::kHungUp : Transfer::kDone;
    }
}

PseudoTerminal::Transfer PseudoTerminal::WriteSome(std::string& pending) {
    while (!pending.empty()) {
        const ssize_t count = ::write(master_, pending.data(), pending.size());
        if (count > 0) {
            pending.erase(0, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && IsHangUp(errno)) return Transfer::kHungUp;
        break;
    }
    return Transfer::kDone;
}

}  // namespace meter_sim
