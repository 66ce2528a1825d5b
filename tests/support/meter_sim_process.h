#pragma once
// The meter-sim program running as a child process, killed when the test ends.

#include <string>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

class MeterSimProcess : public ChildProcess {
public:
    // Starts the program with args and reads the port name from its first line of output.
    explicit MeterSimProcess(const std::vector<std::string>& args);

    // Empty when the program printed no line.
    const std::string& PortName() const { return port_name_; }

private:
    std::string port_name_;
};

}  // namespace testing_support
