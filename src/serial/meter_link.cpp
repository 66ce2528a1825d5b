#include "serial/meter_link.h"

#include <string_view>

#include "serial/reply_backlog.h"

namespace serial {
namespace {

std::string_view BytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// Every step runs on whatever the earlier steps left.
void MeterLink::OpenDevice(const QString& name) {
    deviceName_ = name;
    openFault_.clear();
    ShowOpenStep(port_.Open(name) ? QString() : QStringLiteral("In CreateFile"));
    CommState present;
    if (!port_.GetState(present)) ShowOpenStep(QStringLiteral("In GetCommState"));
}

void MeterLink::Configure(const CommState& state) {
    opened_ = {deviceName_, state};
    if (!port_.SetState(state)) ShowOpenStep(QStringLiteral("In SetCommState"));
    // Reads never wait and writes always finish on this port: there are no time-outs to set.
    port_.SetDtr(true);
}

void MeterLink::Reopen() {
    const OpenedLine line = opened_;
    OpenDevice(line.name);
    Configure(line.state);
}

void MeterLink::ShowOpenStep(const QString& message) {
    if (openFault_.isEmpty()) openFault_ = message;
    TellStep(message);
}

void MeterLink::Close() {
    port_.SetDtr(false);
    port_.Purge();
    port_.Close();
}

void MeterLink::SendCommand() {
    if (query_.text.size() > kMaxQueryBytes || !port_.Write(query_.text + query_.terminator))
        TellStep(QStringLiteral("In WriteFile"));
}

void MeterLink::ReadReply() {
    QByteArray received;
    if (!port_.Read(received, kReceiveBytes)) TellStep(QStringLiteral("In ReadFile"));
    Deliver(received);
}

void MeterLink::ReadNewestReply() {
    QByteArray waiting;
    QByteArray received;
    const bool peeked = port_.Peek(waiting);
    const bool backlog = waiting.size() > kReceiveBytes;
    const qsizetype length =
        backlog ? static_cast<qsizetype>(ThroughNewestReply(BytesOf(waiting))) : kReceiveBytes;
    if (!peeked || !port_.Read(received, length)) TellStep(QStringLiteral("In ReadFile"));
    if (backlog) {
        const std::string_view reply = NewestReply(BytesOf(received), kReceiveBytes);
        received = QByteArray(reply.data(), static_cast<qsizetype>(reply.size()));
    }
    Deliver(received);
}

void MeterLink::Deliver(const QByteArray& received) {
    lastReceived_ = received;
    if (observer_) observer_->Received(received);
}

void MeterLink::TellStep(const QString& message) {
    lastStep_ = message;
    if (observer_) observer_->StepMessage(message);
}

}  // namespace serial
