#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

PtyPair::PtyPair() : LineEnd(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    if (!IsOpen() || ::grantpt(Fd()) != 0 || ::unlockpt(Fd()) != 0)
        throw std::runtime_error("no pseudo-terminal");
    name_ = std::string(::ptsname(Fd())).substr(std::strlen("/dev/"));
    termios tio{};
    ::tcgetattr(Fd(), &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(Fd(), TCSANOW, &tio);
}

namespace {

// A descriptor of this process open on the device, duplicated, so that it can be watched
// without touching the holder's own; none when the process has it not open.
LineEnd OwnDescriptorOf(const std::string& device) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != device) continue;
        return LineEnd(::fcntl(std::stoi(entry.path().filename().string()), F_DUPFD_CLOEXEC, 0));
    }
    return LineEnd();
}

}  // namespace

bool PtyPair::SendToPort(std::string_view bytes) const {
    const LineEnd port = OwnDescriptorOf("/dev/" + name_);
    Send(bytes);
    return port.IsOpen() && port.WaitForArrival(bytes.size());
}

bool PtyPair::PortClosed() const {
    pollfd pfd{Fd(), POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP);
}

}  // namespace testing_support
