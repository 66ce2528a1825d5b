#pragma once
// The line to a meter that another program reads: the program runs as a child process, and its
// standard output is what the meter sends, with the steps and rules of the serial port
// (serial/comm_port.h). Nothing is written to it; of its standard error only the last line is
// kept, which says why a program that ended did.
//
// The start waits at most kStartWaitMs; a start still under way then goes on while the ticks run.
// A program that ends is a line that went away, started again by the same rules as a serial
// line; a close ends it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "serial/byte_line.h"

class QProcess;

namespace serial {

class ProcessLine final : public ByteLine {
public:
    static constexpr int kStartWaitMs = 50;

    ProcessLine();
    ~ProcessLine();
    ProcessLine(const ProcessLine&) = delete;
    ProcessLine& operator=(const ProcessLine&) = delete;

    // Starts the program, ending the one started before. False when it could not be started.
    bool Open(const QString& program, const QStringList& arguments);
    void Close();
    // The last open found no program of that name to start.
    bool ProgramMissing() const { return missing_; }
    // The last line the program wrote on its standard error since the last open; empty for
    // none.
    QString LastComplaint();

    // A program takes nothing: every write fails.
    bool Write(const QByteArray& bytes) override;
    bool Read(QByteArray& received, qsizetype max) override;
    bool Peek(QByteArray& waiting) override;
    HandleState State() const override { return state_; }
    bool LineLost() const override;

private:
    // The program while it runs; nullptr while it starts, after it ended, or when not open.
    QProcess* Live();
    QProcess* Arrived();

    std::unique_ptr<QProcess> process_;
    HandleState state_ = HandleState::NeverOpened;
    bool missing_ = false;
    QString complaint_;
};

}  // namespace serial
