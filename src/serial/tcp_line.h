#pragma once
// The line to a meter on the LAN: a TCP connection to a host and port, with the steps and rules
// of the serial port (serial/comm_port.h), so that a sample, the reconnects and the step messages
// work alike on both.
//
// The connect never holds the tick longer than a serial write may: the open waits at most
// kConnectWaitMs for the far end's answer, which on a LAN comes well within it. A host that does
// not answer in that time is refused, as a missing device is. A connection the far end closes or
// loses is a line that went away, opened again by the same rules as a serial line. The host is an
// address or a name; a name is looked up by the system's resolver at each open.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "serial/byte_line.h"

class QTcpSocket;

namespace serial {

class TcpLine final : public ByteLine {
public:
    static constexpr int kConnectWaitMs = 50;
    static constexpr int kWriteWaitMs = 50;

    TcpLine();
    ~TcpLine();
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    // Connects, releasing the connection held before. False when there is no host or port, or the
    // connect was refused, failed or had no answer within kConnectWaitMs.
    bool Open(const QString& host, std::uint16_t port);
    void Close();

    bool Write(const QByteArray& bytes) override;
    bool Read(QByteArray& received, qsizetype max) override;
    bool Peek(QByteArray& waiting) override;
    HandleState State() const override { return state_; }
    bool LineLost() const override;

private:
    // The socket while it is connected; nullptr after a loss, or when not open.
    QTcpSocket* Live() const;
    QTcpSocket* Arrived();

    std::unique_ptr<QTcpSocket> socket_;
    HandleState state_ = HandleState::NeverOpened;
};

}  // namespace serial
