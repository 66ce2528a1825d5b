#pragma once
// A test's program running as a child process with the test's environment, its standard
// output read line by line, killed when the test ends.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    ChildProcess(const std::string& path, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output without its line feed; nothing when none came within kPatience
    // or the output ended.
    std::optional<std::string> ReadLine();

    // False once the program has ended.
    bool Running();

    void Signal(int signal);

    // Asks the program to end with SIGTERM; returns its exit status, as WaitForExit.
    int Stop();

    // Waits for the program to end (at most kPatience); its exit status, or -1 when it
    // did not exit normally in time.
    int WaitForExit();

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace testing_support
