#include "tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "core/error.h"

namespace meter_sim {

namespace {

[[noreturn]] void RaiseSocketError(const std::string& step) {
    throw core::Error("--listen: " + step + ": " + std::strerror(errno));
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool IsHangUp(int error) {
    return error == ECONNRESET || error == EPIPE || error == ENOTCONN;
}

void CloseDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

TcpServer::TcpServer(int port) : port_(port) {
    Listen();
}

TcpServer::~TcpServer() {
    Close();
}

void TcpServer::Listen() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) RaiseSocketError("socket");
    // The same port is taken again at once after Close, with the old connections in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = LoopbackAddress(port_);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int saved_errno = errno;
        CloseDescriptor(listener_);
        errno = saved_errno;
        RaiseSocketError("port " + std::to_string(port_));
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::listen(listener_, SOMAXCONN) != 0) RaiseSocketError("listen");
}

bool TcpServer::Reopen() {
    if (listener_ < 0) Listen();
    return true;
}

std::string TcpServer::Name() const {
    return std::to_string(port_);
}

std::optional<Port::Events> TcpServer::Wait(bool want_write, int timeout_ms) {
    if (client_ < 0) {
        pollfd listener{listener_, POLLIN, 0};
        if (::poll(&listener, 1, timeout_ms) < 0) return std::nullopt;
        if (listener.revents & POLLIN) AcceptClient();
        return Events{false, client_ >= 0};
    }
    pollfd client{client_, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0};
    if (::poll(&client, 1, timeout_ms) < 0) return std::nullopt;
    // A hang-up may still leave bytes to read; ReadAvailable sees the end after them.
    const bool readable = (client.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    return Events{readable, true};
}

void TcpServer::AcceptClient() {
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void TcpServer::DropClient() {
    CloseDescriptor(client_);
}

Port::Transfer TcpServer::ReadAvailable(std::string& received) {
    std::array<char, 256> chunk{};
    for (;;) {
        const ssize_t count = ::recv(client_, chunk.data(), chunk.size(), 0);
        if (count > 0) {
            received.append(chunk.data(), static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Transfer::kDone;
        DropClient();  // end of file or a broken connection
        return Transfer::kHungUp;
    }
}

Port::Transfer TcpServer::WriteSome(std::string& pending) {
    while (!pending.empty() && client_ >= 0) {
        const ssize_t count = ::send(client_, pending.data(), pending.size(), MSG_NOSIGNAL);
        if (count > 0) {
            pending.erase(0, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && IsHangUp(errno)) {
            DropClient();
            return Transfer::kHungUp;
        }
        break;
    }
    return client_ >= 0 ? Transfer::kDone : Transfer::kHungUp;
}

// The listener goes first: a client that sees its connection hang up and connects again at once
// must be refused, not taken into the backlog of a listener about to close.
void TcpServer::Close() {
    CloseDescriptor(listener_);
    DropClient();
}

}  // namespace meter_sim
