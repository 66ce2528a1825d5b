#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>

#include <cstring>
#include <stdexcept>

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

bool PtyPair::PortClosed() const {
    pollfd pfd{Fd(), POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP);
}

}  // namespace testing_support
