#include "support/line_end.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The bytes of one write reach the other end together; this only bridges the kernel handing
// them over in more than one piece.
constexpr int kNextPieceMs = 20;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

short WaitForEvents(int fd, int timeoutMs) {
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, timeoutMs) > 0 ? line.revents : 0;
}

// Appends up to limit bytes of what waits on fd; false when nothing could be read.
bool ReadSome(int fd, std::string& received, std::size_t limit) {
    std::array<char, 256> chunk{};
    const ssize_t count = ::read(fd, chunk.data(), std::min(chunk.size(), limit));
    if (count <= 0) return false;
    received.append(chunk.data(), static_cast<std::size_t>(count));
    return true;
}

}  // namespace

LineEnd& LineEnd::operator=(LineEnd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void LineEnd::Send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error("pty write failed");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string LineEnd::Receive() const {
    std::string received;
    while ((WaitForEvents(fd_, received.empty() ? kPatienceMs : kNextPieceMs) & POLLIN) &&
           ReadSome(fd_, received, SIZE_MAX)) {
    }
    return received;
}

std::string LineEnd::Read(std::size_t count) const {
    const Clock::time_point deadline = Clock::now() + kPatience;
    std::string received;
    while (received.size() < count && (WaitForEvents(fd_, MillisecondsLeft(deadline)) & POLLIN) &&
           ReadSome(fd_, received, count - received.size())) {
    }
    return received;
}

void LineEnd::Drain() const {
    std::string taken;
    while ((WaitForEvents(fd_, 0) & POLLIN) && ReadSome(fd_, taken, SIZE_MAX))
        taken.clear();
}

bool LineEnd::WaitForArrival(std::size_t count) const {
    const Clock::time_point deadline = Clock::now() + kPatience;
    int waiting = 0;
    while (::ioctl(fd_, FIONREAD, &waiting) == 0 && static_cast<std::size_t>(waiting) < count) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return static_cast<std::size_t>(waiting) >= count;
}

bool LineEnd::WaitForHangUp() const {
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        const short events = WaitForEvents(fd_, MillisecondsLeft(deadline));
        if (events & (POLLHUP | POLLERR)) return true;
        if (!(events & POLLIN)) continue;
        std::array<char, 256> chunk{};
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count == 0 || (count < 0 && errno == EIO)) return true;
    }
    return false;
}

void LineEnd::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LineEnd OpenPort(const std::string& portName) {
    LineEnd port(::open(("/dev/" + portName).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios settings{};
    if (port.IsOpen() && ::tcgetattr(port.Fd(), &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(port.Fd(), TCSANOW, &settings);
    }
    return port;
}

LineEnd WatchPort(const std::string& portName) {
    return LineEnd(::open(("/dev/" + portName).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
}

}  // namespace testing_support
