#pragma once
// The SCPI meter on the LAN: a TCP server on 127.0.0.1 with one client at a time.
//
// While a client is connected, further connections wait in the listening queue; when it
// closes, the next one is taken. Closing the server closes the client and the listening
// socket, so that a client sees the connection end and new ones refused; Reopen listens
// again on the same port.

#include "port.h"

namespace meter_sim {

class TcpServer : public Port {
public:
    // Listens on 127.0.0.1:port (0: a free port of the system's choice); raises
    // core::Error on failure.
    explicit TcpServer(int port);
    ~TcpServer() override;
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // The port number listened on.
    std::string Name() const override;
    std::optional<Events> Wait(bool want_write, int timeout_ms) override;
    Transfer ReadAvailable(std::string& received) override;
    Transfer WriteSome(std::string& pending) override;
    void Close() override;
    bool Reopen() override;

private:
    void Listen();
    void AcceptClient();
    void DropClient();

    int port_;
    int listener_ = -1;
    int client_ = -1;
};

}  // namespace meter_sim
