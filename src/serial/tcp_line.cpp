#include "serial/tcp_line.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace serial {

TcpLine::TcpLine() = default;
TcpLine::~TcpLine() = default;

bool TcpLine::Open(const QString& host, std::uint16_t port) {
    socket_.reset();
    state_ = HandleState::Refused;
    if (host.isEmpty() || port == 0) return false;
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, port);
    if (!socket->waitForConnected(kConnectWaitMs)) return false;
    socket_ = std::move(socket);
    state_ = HandleState::Open;
    return true;
}

void TcpLine::Close() {
    if (state_ != HandleState::Open) return;
    socket_.reset();
    state_ = HandleState::Closed;
}

bool TcpLine::Write(const QByteArray& bytes) {
    QTcpSocket* socket = Live();
    if (!socket || socket->write(bytes) != bytes.size()) return false;
    // Without a running event loop the bytes would stay queued in Qt.
    const QDeadlineTimer deadline(kWriteWaitMs);
    while (Live() && socket->bytesToWrite() > 0 && !deadline.hasExpired())
        if (!socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
    return Live() && socket->bytesToWrite() == 0;
}

bool TcpLine::Read(QByteArray& received, qsizetype max) {
    received.clear();
    QTcpSocket* socket = Arrived();
    if (!socket) return false;
    received = socket->read(max);
    return true;
}

bool TcpLine::Peek(QByteArray& waiting) {
    waiting.clear();
    QTcpSocket* socket = Arrived();
    if (!socket) return false;
    waiting = socket->peek(socket->bytesAvailable());
    return true;
}

bool TcpLine::LineLost() const {
    return state_ == HandleState::Open && !Live();
}

QTcpSocket* TcpLine::Live() const {
    const bool connected =
        state_ == HandleState::Open && socket_->state() == QAbstractSocket::ConnectedState;
    return connected ? socket_.get() : nullptr;
}

// Without a running event loop Qt sees what arrived, and a connection the far end closed, only
// when it is asked.
QTcpSocket* TcpLine::Arrived() {
    if (QTcpSocket* socket = Live()) socket->waitForReadyRead(0);
    return Live();
}

}  // namespace serial
