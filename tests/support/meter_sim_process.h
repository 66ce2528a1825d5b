#pragma once
// The meter-sim program running as a child process, killed when the test ends.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class MeterSimProcess {
public:
    // Starts the program with args and reads the port name from its first line of output.
    explicit MeterSimProcess(const std::vector<std::string>& args);
    ~MeterSimProcess();
    MeterSimProcess(const MeterSimProcess&) = delete;
    MeterSimProcess& operator=(const MeterSimProcess&) = delete;

    // Empty when the program printed no line.
    const std::string& PortName() const { return port_name_; }

    // False once the program has ended.
    bool Running();

    // Asks the program to end with SIGTERM; returns its exit status, as WaitForExit.
    int Stop();

    // Waits for the program to end (at most kPatience); its exit status, or -1 when it
    // did not exit normally in time.
    int WaitForExit();

private:
    std::string ReadFirstLine();

    pid_t pid_ = -1;
    int output_ = -1;
    std::string port_name_;
};

}  // namespace testing_support
