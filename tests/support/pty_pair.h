#pragma once
// A pseudo-terminal standing in for the serial cable: the test holds the meter's side (the
// master) and the program opens the other side by its name relative to /dev ("pts/4").

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        const std::string path = ptsname(master_);
        name_ = path.substr(std::strlen("/dev/"));
        termios tio{};
        tcgetattr(master_, &tio);
        cfmakeraw(&tio);
        tcsetattr(master_, TCSANOW, &tio);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The port name as the settings dialog takes it.
    const std::string& Name() const { return name_; }

    void Send(const std::string& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("pty write failed");
    }

    // Everything the program has written so far, waiting up to timeoutMs for the first byte.
    std::string Receive(int timeoutMs = 200) const {
        std::string got;
        pollfd pfd{master_, POLLIN, 0};
        while (::poll(&pfd, 1, got.empty() ? timeoutMs : 20) > 0 && (pfd.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Takes what the program has written, without waiting, so that the line never fills.
    void Drain() const {
        char buffer[256];
        while (::read(master_, buffer, sizeof buffer) > 0) {
        }
    }

    // True when no program holds the port's side open.
    bool PortClosed() const {
        pollfd pfd{master_, POLLIN, 0};
        return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP);
    }

    // The meter goes away.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string name_;
};

// A second, read-only descriptor of the port's side, opened before the port: it shows what
// has arrived there, and the line's settings, without taking anything.
class PortSide {
public:
    explicit PortSide(const PtyPair& pty)
        : fd_(::open(("/dev/" + pty.Name()).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}
    ~PortSide() { ::close(fd_); }
    PortSide(const PortSide&) = delete;
    PortSide& operator=(const PortSide&) = delete;

    int Fd() const { return fd_; }

    // Waits up to two seconds until at least count bytes wait on the port's side.
    bool WaitForArrival(std::size_t count) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int waiting = 0;
        while (::ioctl(fd_, FIONREAD, &waiting) == 0 && static_cast<std::size_t>(waiting) < count) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return static_cast<std::size_t>(waiting) >= count;
    }

private:
    int fd_;
};

}  // namespace testing_support
