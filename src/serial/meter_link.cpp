#include "serial/meter_link.h"

#include <string_view>

#include "core/reply_layout.h"
#include "serial/reply_backlog.h"

namespace serial {
namespace {

std::string_view BytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Until the line has shown a line end, the only sign of a whole reply is its length: the first
// bytes of a slow meter's reply that do not reach the end of the reading's columns are no
// reading yet. They stay for the next read, which finds the rest.
bool BeforeTheReadingsEnd(const QByteArray& waiting) {
    return !waiting.isEmpty() &&
           static_cast<std::size_t>(waiting.size()) < core::reply_layout::kTrailStart;
}

}  // namespace

// Every step runs on whatever the earlier steps left.
void MeterLink::OpenDevice(const QString& name) {
    deviceName_ = name;
    openFault_.clear();
    heard_ = lineEndSeen_ = replyCut_ = false;
    ShowOpenStep(port_.Open(name) ? QString() : QStringLiteral("In CreateFile"));
    CommState present;
    if (!port_.GetState(present)) ShowOpenStep(QStringLiteral("In GetCommState"));
}

void MeterLink::Configure(const CommState& state) {
    opened_ = {deviceName_, state};
    if (!port_.SetState(state)) ShowOpenStep(QStringLiteral("In SetCommState"));
    // Reads never wait and writes end within a bound on this port: there are no time-outs to set.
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
    heard_ = heard_ || !received.isEmpty();
    Deliver(received);
}

void MeterLink::ReadNewestReply() {
    QByteArray waiting;
    if (!port_.Peek(waiting)) {
        TellStep(QStringLiteral("In ReadFile"));
        Deliver({});
        return;
    }
    heard_ = heard_ || !waiting.isEmpty();
    lineEndSeen_ = lineEndSeen_ || HasLineEnd(BytesOf(waiting));
    if (lineEndSeen_)
        ReadThroughNewestLineEnd(waiting);
    else if (BeforeTheReadingsEnd(waiting))
        Deliver({});
    else
        ReadWithoutLineEnds(waiting.size());
}

void MeterLink::ReadWithoutLineEnds(qsizetype waiting) {
    const bool backlog = waiting > kReceiveBytes;
    QByteArray received;
    if (!port_.Read(received, backlog ? waiting : kReceiveBytes))
        TellStep(QStringLiteral("In ReadFile"));
    if (backlog) received.clear();
    // More may have come since the look at what was waiting.
    const std::string_view bytes = BytesOf(received);
    lineEndSeen_ = HasLineEnd(bytes);
    replyCut_ = ThroughNewestLineEnd(bytes) < bytes.size();
    Deliver(received);
}

void MeterLink::ReadThroughNewestLineEnd(const QByteArray& waiting) {
    QByteArray taken;
    const auto length = static_cast<qsizetype>(ThroughNewestLineEnd(BytesOf(waiting)));
    if (!port_.Read(taken, length)) TellStep(QStringLiteral("In ReadFile"));
    std::string_view replies = BytesOf(taken);
    if (replyCut_ && !taken.isEmpty()) {
        replies.remove_prefix(ThroughFirstLineEnd(replies));
        replyCut_ = false;
    }
    const std::string_view reply = NewestReply(replies, kReceiveBytes);
    Deliver(QByteArray(reply.data(), static_cast<qsizetype>(reply.size())));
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
