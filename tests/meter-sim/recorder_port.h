#pragma once
// The recorder's end of the simulated meter's line, opened the way the recorder opens
// a serial port, for tests that talk to a running simulator.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace meter_sim_test {

// How long a test waits for something that should come at once; only a guard against
// hanging, never a measure of speed.
inline constexpr std::chrono::seconds kPatience{5};

class RecorderPort {
public:
    // Opens "/dev/" + port_name read-write without making it the controlling terminal,
    // and sets the line raw.
    explicit RecorderPort(const std::string& port_name);
    ~RecorderPort();
    RecorderPort(const RecorderPort&) = delete;
    RecorderPort& operator=(const RecorderPort&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    void Send(std::string_view bytes);

    // What has arrived, without waiting.
    std::string ReadAvailable();

    // Waits until count bytes have arrived (at most kPatience) and returns what came.
    std::string Read(std::size_t count);

    // Throws away what has arrived but not been read, as the recorder does on close.
    void DiscardInput();

    // Waits for the line to go away: a hang-up, end of file or EIO.
    bool WaitForHangUp();

private:
    int fd_ = -1;
};

}  // namespace meter_sim_test
