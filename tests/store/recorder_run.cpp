#include "recorder_run.h"

#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <cstdio>

#include "core/record_format.h"
#include "store_fixture.h"
#include "support/dies_with_the_test.h"
#include "support/file_bytes.h"
#include "support/patience.h"

namespace store_testing {
namespace {

// The sample lines of a log's text, up to the last one whole, with the reading of the first
// sample the meter had not answered yet (an empty one) among them.
std::vector<core::LoggedSample> Samples(const std::string& text) {
    std::vector<core::LoggedSample> samples;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (const auto parts =
                core::SplitSampleLine(std::string_view(text).substr(start, end - start)))
            samples.push_back({parts->milliseconds, std::string(parts->reading)});
    }
    return samples;
}

// The percent of a reading of the meter, as the store's text of it; none for no reading.
std::string Percent(const std::string& reading) {
    if (reading.empty()) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::stod(reading));
    return text;
}

}  // namespace

RecorderRun::RecorderRun(std::string bench)
    : bench_(std::move(bench)),
      meter_({"--wave", kWave, "--delay", "100"}),
      out_(folder_.filePath(QStringLiteral("record.dat"))) {}

void RecorderRun::Start(const std::string& url, const QStringList& options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state_.path());
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(environment);
    testing_support::DiesWithTheTest(*program_);
    program_->start(
        QStringLiteral(RECORDER_PROGRAM_PATH),
        QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                    QString::fromStdString(meter_.PortName()), QStringLiteral("--out"), out_,
                    QStringLiteral("--byte-size"), QStringLiteral("8"), QStringLiteral("--span"),
                    QStringLiteral("30m"), QStringLiteral("--range"), QString::fromLatin1(kRange),
                    QStringLiteral("--store"), QString::fromStdString(url),
                    QStringLiteral("--bench"), QString::fromStdString(bench_)} +
            options);
    program_->waitForStarted(testing_support::kPatienceMs);
}

std::size_t RecorderRun::JournalSamples() const {
    const QDir folder(state_.filePath(QStringLiteral("record")));
    const QStringList journals = folder.entryList({QStringLiteral("journal-*.dat")}, QDir::Files);
    if (journals.isEmpty()) return 0;
    return Samples(testing_support::ReadBytes(folder.filePath(journals[0]).toStdString())).size();
}

bool RecorderRun::AwaitJournalSamples(std::size_t samples) {
    QElapsedTimer clock;
    clock.start();
    while (JournalSamples() < samples) {
        if (clock.elapsed() > testing_support::kPatienceMs) return false;
        if (program_->waitForFinished(50)) return false;
    }
    return true;
}

void RecorderRun::Signal(int signal) {
    if (program_->processId() > 0) ::kill(static_cast<pid_t>(program_->processId()), signal);
}

int RecorderRun::Wait() {
    if (program_->state() != QProcess::NotRunning &&
        !program_->waitForFinished(testing_support::kPatienceMs))
        return -1;
    Told();
    return program_->exitStatus() == QProcess::NormalExit ? program_->exitCode() : -1;
}

QString RecorderRun::Told() {
    // Takes in what the pipe holds, with no event loop to do it.
    if (program_->state() == QProcess::Running) program_->waitForReadyRead(20);
    told_ += QString::fromUtf8(program_->readAllStandardError());
    return told_;
}

std::string RecorderRun::OutboxPath() const {
    return state_.filePath(QStringLiteral("record/outbox.sqlite")).toStdString();
}

store::Rows FileSamples(const std::string& path) {
    store::Rows rows;
    for (const core::LoggedSample& sample : Samples(testing_support::ReadBytes(path)))
        rows.push_back({std::to_string(rows.size()), std::to_string(sample.milliseconds),
                        sample.reading, Percent(sample.reading)});
    return rows;
}

store::Rows StoreSamples(const std::string& url, const std::string& bench) {
    return Query(url,
                 "SELECT s.seq, s.elapsed_ms, s.reading, round(s.percent::numeric, 2)::text "
                 "FROM sample s JOIN record r ON r.id = s.record WHERE r.bench = $1 "
                 "ORDER BY s.seq",
                 {bench});
}

}  // namespace store_testing
