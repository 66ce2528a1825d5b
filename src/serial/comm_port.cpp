#include "serial/comm_port.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>

#include "serial/line_codes.h"

namespace serial {
namespace {

// How Qt reports a line that went away; on a serial line a failing read or write means
// nothing else. Until the port is closed Qt reports it again on every turn of the event loop.
bool LineLost(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
           error == QSerialPort::WriteError;
}

// What a serial driver holds between reads. Qt's own buffer has no limit, so a meter that
// sends faster than the ticks read would grow it without end; beyond this the oldest bytes go,
// and a read stays near what the meter sent last.
constexpr qint64 kDriverQueueBytes = 4096;

void KeepDriverQueue(QSerialPort& port) {
    const qint64 excess = port.bytesAvailable() - kDriverQueueBytes;
    if (excess > 0) port.skip(excess);
}

// The device node a port name stands for, as Qt finds it: a name is relative to /dev unless it
// is a path.
QString DeviceNode(const QString& name) {
    const bool path = name.startsWith(u'/') || name.startsWith(QStringLiteral("./")) ||
                      name.startsWith(QStringLiteral("../"));
    return path ? name : QStringLiteral("/dev/") + name;
}

// A device that is not there is refused before Qt's open, which would first write and sync a
// lock file for it: while a lost line is tried again every second, that sync is most of a
// tick's time.
std::unique_ptr<QSerialPort> OpenExclusive(const QString& name) {
    if (name.toUtf8().size() > CommPort::kMaxNameBytes || !QFile::exists(DeviceNode(name)))
        return nullptr;
    auto port = std::make_unique<QSerialPort>(name);
    if (!port->open(QIODevice::ReadWrite)) return nullptr;
    // Qt reports the loss inside a wait as well as from the event loop; closing is safe in both.
    QObject::connect(port.get(), &QSerialPort::errorOccurred, port.get(),
                     [raw = port.get()](QSerialPort::SerialPortError error) {
                         if (LineLost(error)) raw->close();
                     });
    QObject::connect(port.get(), &QSerialPort::readyRead, port.get(),
                     [raw = port.get()] { KeepDriverQueue(*raw); });
    return port;
}

bool Apply(QSerialPort& port, const CommState& state) {
    const auto rate = BaudRateOf(state.baudRate);
    const auto dataBits = DataBitsOf(state.byteSize);
    const auto parity = ParityOf(state.parity);
    const auto stopBits = StopBitsOf(state.stopBits);
    return rate && dataBits && parity && stopBits && port.setBaudRate(*rate) &&
           port.setDataBits(*dataBits) && port.setParity(*parity) && port.setStopBits(*stopBits);
}

}  // namespace

CommPort::CommPort() = default;
CommPort::~CommPort() = default;

bool CommPort::Open(const QString& name) {
    // The held connection goes only after the attempt, so that reopening it is refused.
    port_ = OpenExclusive(name);
    state_ = port_ ? HandleState::Open : HandleState::Refused;
    return port_ != nullptr;
}

bool CommPort::GetState(CommState& state) const {
    const QSerialPort* port = Live();
    if (!port) return false;
    state = {static_cast<std::uint32_t>(port->baudRate()),
             static_cast<std::uint8_t>(port->dataBits()), ParityCode(port->parity()),
             StopBitsCode(port->stopBits())};
    return true;
}

bool CommPort::SetState(const CommState& state) {
    QSerialPort* port = Live();
    CommState before;
    if (!port || !GetState(before)) return false;
    if (Apply(*port, state)) return true;
    // Qt takes the settings one at a time: put back those that went through.
    Apply(*port, before);
    return false;
}

void CommPort::SetDtr(bool high) {
    if (QSerialPort* port = Live()) {
        port->setDataTerminalReady(high);
        port->setRequestToSend(false);
    }
}

void CommPort::Purge() {
    if (QSerialPort* port = Live()) port->clear(QSerialPort::AllDirections);
}

bool CommPort::Write(const QByteArray& bytes) {
    QSerialPort* port = Live();
    if (!port || port->write(bytes) != bytes.size()) return false;
    // Without a running event loop the bytes would stay queued in Qt.
    const QDeadlineTimer deadline(kWriteWaitMs);
    while (Live() && port->bytesToWrite() > 0 && !deadline.hasExpired())
        if (!port->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
    if (!Live()) return false;
    if (port->bytesToWrite() == 0) return true;
    // The line takes nothing (the far end reads nothing, or holds CTS low): what did not go
    // out is dropped, so that it is neither sent late nor piled up by the next writes.
    port->clear(QSerialPort::Output);
    return false;
}

bool CommPort::Read(QByteArray& received, qsizetype max) {
    received.clear();
    QSerialPort* port = Arrived();
    if (!port) return false;
    received = port->read(max);
    return true;
}

bool CommPort::Peek(QByteArray& waiting) {
    waiting.clear();
    QSerialPort* port = Arrived();
    if (!port) return false;
    waiting = port->peek(port->bytesAvailable());
    return true;
}

void CommPort::Close() {
    if (state_ != HandleState::Open) return;
    port_.reset();
    state_ = HandleState::Closed;
}

bool CommPort::LineLost() const {
    return state_ == HandleState::Open && !port_->isOpen();
}

QSerialPort* CommPort::Live() const {
    return state_ == HandleState::Open && port_->isOpen() ? port_.get() : nullptr;
}

// Without a running event loop Qt sees nothing that has arrived until it is asked.
QSerialPort* CommPort::Arrived() {
    if (QSerialPort* port = Live()) port->waitForReadyRead(0);
    return Live();
}

}  // namespace serial
