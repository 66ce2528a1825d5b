#include "serial/process_line.h"

#include <QProcess>
#include <QStandardPaths>

namespace serial {
namespace {

// A program that sends faster than the ticks read would grow Qt's buffer without end; beyond
// this the oldest bytes go, as a serial driver's queue lets them go.
constexpr qint64 kQueueBytes = 4096;

void KeepQueue(QProcess& process) {
    const qint64 excess = process.bytesAvailable() - kQueueBytes;
    if (excess > 0) process.skip(excess);
}

}  // namespace

ProcessLine::ProcessLine() = default;
ProcessLine::~ProcessLine() {
    Close();
}

bool ProcessLine::Open(const QString& program, const QStringList& arguments) {
    Close();
    state_ = HandleState::Refused;
    missing_ = QStandardPaths::findExecutable(program).isEmpty();
    if (missing_) return false;
    auto process = std::make_unique<QProcess>();
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(),
                     [raw = process.get()] { KeepQueue(*raw); });
    process->start(program, arguments, QIODevice::ReadOnly);
    // A start still under way on a busy machine is not refused: it goes on while the ticks run.
    process->waitForStarted(kStartWaitMs);
    if (process->state() == QProcess::NotRunning) return false;
    process_ = std::move(process);
    state_ = HandleState::Open;
    return true;
}

void ProcessLine::Close() {
    if (state_ == HandleState::Open) state_ = HandleState::Closed;
    if (!process_) return;
    // Killed, it ends at once and is reaped here.
    process_->kill();
    process_->waitForFinished(kStartWaitMs);
    process_.reset();
}

bool ProcessLine::Write(const QByteArray&) {
    return false;
}

bool ProcessLine::Read(QByteArray& received, qsizetype max) {
    received.clear();
    QProcess* process = Arrived();
    if (!process) return false;
    received = process->read(max);
    return true;
}

bool ProcessLine::Peek(QByteArray& waiting) {
    waiting.clear();
    QProcess* process = Arrived();
    if (!process) return false;
    waiting = process->peek(process->bytesAvailable());
    return true;
}

bool ProcessLine::LineLost() const {
    return state_ == HandleState::Open && process_->state() == QProcess::NotRunning;
}

QProcess* ProcessLine::Live() {
    if (state_ != HandleState::Open) return nullptr;
    if (process_->state() == QProcess::Starting) process_->waitForStarted(0);
    return process_->state() == QProcess::Running ? process_.get() : nullptr;
}

// Without a running event loop Qt sees what the program wrote, and its end, only when asked.
QProcess* ProcessLine::Arrived() {
    if (QProcess* process = Live()) {
        process->waitForReadyRead(0);
        KeepQueue(*process);
    }
    return Live();
}

}  // namespace serial
