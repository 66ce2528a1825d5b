#include "serial/meter_link.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/reply_layout.h"
#include "core/text_conversion.h"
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

// A TCP port's number; 0, which no connect takes, for a text that is not one of the ports.
std::uint16_t TcpPortNumber(const QString& text) {
    const std::optional<std::int32_t> port = core::TryStrToInt(text.toStdString());
    return port && *port > 0 && *port <= 0xffff ? static_cast<std::uint16_t>(*port) : 0;
}

}  // namespace

// Every step runs on whatever the earlier steps left.
void MeterLink::OpenDevice(const QString& name) {
    deviceName_ = name;
    StartOpen(LineKind::kSerial);
    ShowOpenStep(port_.Open(name) ? QString() : QStringLiteral("In CreateFile"));
    CommState present;
    if (!port_.GetState(present)) ShowOpenStep(QStringLiteral("In GetCommState"));
}

void MeterLink::Configure(const CommState& state) {
    opened_ = {LineKind::kSerial, deviceName_, state, {}, 0, {}};
    if (!port_.SetState(state)) ShowOpenStep(QStringLiteral("In SetCommState"));
    // Reads never wait and writes end within a bound on this port: there are no time-outs to set.
    port_.SetDtr(true);
}

void MeterLink::OpenTcp(const QString& host, const QString& port) {
    StartOpen(LineKind::kTcp);
    opened_ = {LineKind::kTcp, host + u':' + port, {}, host, port, {}};
    ShowOpenStep(tcp_.Open(host, TcpPortNumber(port)) ? QString()
                                                      : QStringLiteral("In CreateFile"));
}

void MeterLink::OpenProgram(const QString& program, const QStringList& arguments) {
    StartOpen(LineKind::kProgram);
    opened_ = {LineKind::kProgram, program, {}, {}, 0, arguments};
    ShowOpenStep(program_.Open(program, arguments) ? QString() : QStringLiteral("In CreateFile"));
}

void MeterLink::Reopen() {
    const OpenedLine line = opened_;
    switch (line.kind) {
        case LineKind::kTcp:
            OpenTcp(line.host, line.tcpPort);
            return;
        case LineKind::kProgram:
            OpenProgram(line.name, line.arguments);
            return;
        case LineKind::kSerial:
            break;
    }
    OpenDevice(line.name);
    Configure(line.state);
}

// An open on one kind of line lets the others go.
void MeterLink::StartOpen(LineKind kind) {
    if (kind != LineKind::kSerial) port_.Close();
    if (kind != LineKind::kTcp) tcp_.Close();
    if (kind != LineKind::kProgram) program_.Close();
    kind_ = kind;
    openFault_.clear();
    heard_ = lineEndSeen_ = replyCut_ = false;
    setupDue_ = true;
}

const ByteLine& MeterLink::Line() const {
    switch (kind_) {
        case LineKind::kTcp:
            return tcp_;
        case LineKind::kProgram:
            return program_;
        case LineKind::kSerial:
            break;
    }
    return port_;
}

void MeterLink::ShowOpenStep(const QString& message) {
    if (openFault_.isEmpty()) openFault_ = message;
    TellStep(message);
}

void MeterLink::Close() {
    port_.SetDtr(false);
    port_.Purge();
    port_.Close();
    tcp_.Close();
    program_.Close();
}

void MeterLink::SendCommand() {
    if (std::exchange(setupDue_, false)) SendSetupLines();
    if (!Send(query_.text)) TellStep(QStringLiteral("In WriteFile"));
}

bool MeterLink::Send(const QByteArray& text) {
    return text.size() <= kMaxQueryBytes && Active().Write(text + query_.terminator);
}

// Each line once: a line that fails is told, and the open after the next loss sends them again.
void MeterLink::SendSetupLines() {
    for (const QByteArray& line : setupLines_)
        if (!Send(line)) TellStep(QStringLiteral("In WriteFile"));
}

void MeterLink::ReadReply() {
    QByteArray received;
    if (!Active().Read(received, kReceiveBytes)) TellStep(QStringLiteral("In ReadFile"));
    heard_ = heard_ || !received.isEmpty();
    Deliver(received);
}

void MeterLink::ReadNewestReply() {
    if (framer_) {
        ReadNewestFrame();
        return;
    }
    QByteArray waiting;
    if (!Active().Peek(waiting)) {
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

void MeterLink::ReadNewestFrame() {
    QByteArray waiting;
    QByteArray taken;
    const bool peeked = Active().Peek(waiting);
    const FrameCut cut = framer_(BytesOf(waiting));
    if (!peeked || !Active().Read(taken, static_cast<qsizetype>(cut.consumed)))
        TellStep(QStringLiteral("In ReadFile"));
    heard_ = heard_ || !waiting.isEmpty();
    const bool whole = cut.length > 0 && cut.begin + cut.length <= std::size_t(taken.size());
    Deliver(whole ? taken.mid(static_cast<qsizetype>(cut.begin), static_cast<qsizetype>(cut.length))
                  : QByteArray());
}

void MeterLink::ReadWithoutLineEnds(qsizetype waiting) {
    const bool backlog = waiting > kReceiveBytes;
    QByteArray received;
    if (!Active().Read(received, backlog ? waiting : kReceiveBytes))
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
    if (!Active().Read(taken, length)) TellStep(QStringLiteral("In ReadFile"));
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
