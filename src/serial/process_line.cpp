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

// A complaint longer than this is cut: it is shown in one report.
constexpr qsizetype kComplaintChars = 200;

// The last line of the standard error written so far, or the one before when it is empty.
void KeepLastLine(QProcess& process, QString& complaint) {
    const QList<QByteArray> lines = process.readAllStandardError().split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = QString::fromLocal8Bit(line->trimmed());
        if (text.isEmpty()) continue;
        complaint = text.left(kComplaintChars);
        return;
    }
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
    complaint_.clear();
    auto process = std::make_unique<QProcess>();
    QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(),
                     [raw = process.get()] { KeepQueue(*raw); });
    QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(),
                     [this, raw = process.get()] { KeepLastLine(*raw, complaint_); });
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

QString ProcessLine::LastComplaint() {
    if (process_) KeepLastLine(*process_, complaint_);
    return complaint_;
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
