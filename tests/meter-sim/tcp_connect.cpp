#include "tcp_connect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace meter_sim_test {

testing_support::LineEnd ConnectTcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return testing_support::LineEnd(fd);
    }
    if (fd >= 0) ::close(fd);
    return testing_support::LineEnd();
}

testing_support::LineEnd ConnectTcpWhenListening(int port) {
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
    for (;;) {
        testing_support::LineEnd connection = ConnectTcp(port);
        if (connection.IsOpen() || std::chrono::steady_clock::now() > deadline) return connection;
        // Refused at once while nobody listens: a short pause keeps this from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace meter_sim_test
