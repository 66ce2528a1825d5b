#pragma once
// The serial port as the recorder drives it: open, read and apply the line settings, raise and
// lower DTR, discard the buffers, write, read and close, each step telling only whether it
// worked. One CommPort stands for the one port handle of the program.
//
// A handle that is not open (never opened, refused, closed) never reaches a port again: every
// step on it fails, or, for the steps whose result nobody looks at, does nothing. Reads never
// wait for data and writes finish or fail within a bound, whatever the settings. When the line goes
// away (the adapter is unplugged, the other side of a pseudo-terminal closes) the port is closed at
// once, so later writes and reads fail instead of Qt spinning on the dead descriptor.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "serial/byte_line.h"

class QSerialPort;

namespace serial {

// The fields of the device control block that the recorder sets; codes as in line_codes.h.
struct CommState {
    std::uint32_t baudRate = 0;
    std::uint8_t byteSize = 0;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;

    bool operator==(const CommState&) const = default;
};

class CommPort final : public ByteLine {
public:
    // The longest port name the name buffer holds, in bytes.
    static constexpr qsizetype kMaxNameBytes = 7;

    CommPort();
    ~CommPort();
    CommPort(const CommPort&) = delete;
    CommPort& operator=(const CommPort&) = delete;

    // Opens the device for reading and writing, exclusively: a port that is already open, also
    // through this handle, is refused. A name without "/" is taken under /dev ("pts/3"). A name
    // longer than kMaxNameBytes is refused, never cut: a cut name can name another device.
    // Whatever the outcome, the connection held before is released, after the attempt.
    bool Open(const QString& name);

    bool GetState(CommState& state) const;
    // Applies all four settings or, when the port or the system cannot do one of them, none.
    bool SetState(const CommState& state);
    // Raises or lowers DTR and holds RTS low; a line without them (a pseudo-terminal) is fine.
    void SetDtr(bool high);
    // Discards what is waiting to go out and what has come in.
    void Purge();
    // How long a write waits for a line that takes no more bytes: well under the 500 ms tick.
    static constexpr int kWriteWaitMs = 50;

    // Returns once every byte is written, or the write failed. A line that takes no more bytes
    // within kWriteWaitMs fails the write; what it did not take is dropped.
    bool Write(const QByteArray& bytes) override;
    // Delivers at once what has arrived, at most max bytes; the rest waits for the next read.
    // received is empty when the read fails.
    bool Read(QByteArray& received, qsizetype max) override;
    // Everything that has arrived, left in place for the next read; empty when the read fails.
    bool Peek(QByteArray& waiting) override;
    void Close();

    HandleState State() const override { return state_; }
    // The handle is open but its line went away: Qt reported a read, write or resource error
    // and the port was closed. Steps fail until the handle is opened again or closed.
    bool LineLost() const override;

private:
    QSerialPort* Live() const;
    QSerialPort* Arrived();

    std::unique_ptr<QSerialPort> port_;
    HandleState state_ = HandleState::NeverOpened;
};

}  // namespace serial
