#pragma once
// One end of a pseudo-terminal line as a test holds it: the meter's side (the master) or the
// port's side, opened by its name relative to /dev ("pts/4").

#include <cstddef>
#include <string>
#include <string_view>

#include "support/patience.h"

namespace testing_support {

class LineEnd {
public:
    explicit LineEnd(int fd = -1) : fd_(fd) {}
    ~LineEnd() { Close(); }
    LineEnd(LineEnd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    LineEnd& operator=(LineEnd&& other) noexcept;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Writes all of bytes; throws when the line takes them not.
    void Send(std::string_view bytes) const;

    // What the other end has written, all at once: waits (at most kPatience) for the first
    // byte, then takes what follows as long as it keeps coming within 20 ms.
    std::string Receive() const;

    // Waits until count bytes have come (at most kPatience) and returns what came.
    std::string Read(std::size_t count) const;

    // Takes what has come, without waiting, so that the line never fills.
    void Drain() const;

    // Waits (at most kPatience) until at least count bytes wait to be read, taking none.
    bool WaitForArrival(std::size_t count) const;

    // Waits (at most kPatience) for the other end to go away: a hang-up, end of file or EIO.
    bool WaitForHangUp() const;

    void Close();

private:
    int fd_;
};

// The port's side opened as the recorder opens a serial port: read-write, not as the
// controlling terminal, the line set raw.
LineEnd OpenPort(const std::string& portName);

// A read-only descriptor of the port's side that leaves the line's settings alone. Opened
// before the port, it shows what has arrived there, and the settings in force, without taking
// anything.
LineEnd WatchPort(const std::string& portName);

}  // namespace testing_support
