#pragma once
// What a sample needs of the line to the meter, whichever way it runs (a serial port, a TCP
// connection): write the query, look at and take what has arrived, and tell whether the line is
// open and whether it went away. Each step tells only whether it worked.

#include <QByteArray>

namespace serial {

enum class HandleState { NeverOpened, Open, Refused, Closed };

class ByteLine {
public:
    // Returns once every byte is written, or the write failed, within a bound well under the tick.
    virtual bool Write(const QByteArray& bytes) = 0;
    // Delivers at once what has arrived, at most max bytes; the rest waits for the next read.
    // received is empty when the read fails.
    virtual bool Read(QByteArray& received, qsizetype max) = 0;
    // Everything that has arrived, left in place for the next read; empty when the read fails.
    virtual bool Peek(QByteArray& waiting) = 0;

    virtual HandleState State() const = 0;
    // The handle is open but its line went away; steps fail until it is opened again or closed.
    virtual bool LineLost() const = 0;

protected:
    ~ByteLine() = default;
};

}  // namespace serial
