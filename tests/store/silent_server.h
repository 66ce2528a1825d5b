#pragma once
// Servers that do not serve: one that takes TCP connections and never says a word (a socket
// listening on 127.0.0.1 that nobody reads: the kernel completes the connections in its
// backlog), and one that closes each connection as it comes, telling when each came.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace store_testing {

class SilentServer {
public:
    SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 64) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no silent server");
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }

    // Takes the connection that came within timeoutMs and closes it at once; false when none
    // came.
    bool CloseNext(int timeoutMs) {
        pollfd listening{socket_, POLLIN, 0};
        if (::poll(&listening, 1, timeoutMs) <= 0) return false;
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return false;
        ::close(connection);
        return true;
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url() const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }

private:
    int socket_;
    int port_ = 0;
};

}  // namespace store_testing
