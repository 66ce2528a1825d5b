// The program run from the command line: its exit statuses and messages, a record without a
// window ended by a signal, and the crash journal of one that is killed.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/journal_folder.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "support/case_name.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

QProcessEnvironment Environment(const QTemporaryDir& state) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    return environment;
}

void Start(QProcess& program, const QStringList& arguments, const QTemporaryDir& state) {
    program.setProcessEnvironment(Environment(state));
    program.start(QStringLiteral(RECORDER_PROGRAM_PATH), arguments);
    ASSERT_TRUE(program.waitForStarted(testing_support::kPatienceMs));
}

Outcome RunToEnd(const QStringList& arguments) {
    QTemporaryDir state;
    QProcess program;
    Start(program, arguments, state);
    EXPECT_TRUE(program.waitForFinished(testing_support::kPatienceMs));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

std::string FileBytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct ExitCase {
    const char* name;
    QStringList arguments;
    int status;
    const char* told;  // in the standard error, or the standard output for a status of 0
};

class ExitStatusTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatusTest, TellsWhatWentWrongAndExitsWithItsStatus) {
    const Outcome run = RunToEnd(GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.err.toStdString();
    const QString& told = GetParam().status == 0 ? run.out : run.err;
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().told))) << told.toStdString();
}

const QString kNoFile = QStringLiteral("/nonexistent/record.dat");

INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatusTest,
    testing::Values(
        ExitCase{"Help", {"--help"}, 0, "--terminator Return|NewLine|None"},
        ExitCase{"Version", {"--version"}, 0, "recorder 1.0.0\n"},
        ExitCase{"BadValue",
                 {"--headless", "--port", "p", "--out", "o", "--span", "1d"},
                 2,
                 "recorder: --span の値 '1d' は使えません"},
        ExitCase{"UnknownOption", {"--headless", "--prot", "p"}, 2, "不明な引数です: --prot"},
        ExitCase{"MissingOut", {"--headless", "--port", "p"}, 2, "--out を指定してください"},
        ExitCase{"PortNotThere",
                 {"--headless", "--port", "/nonexistent/tty", "--out", kNoFile},
                 1,
                 "ポート「/nonexistent/tty」を開けません (In CreateFile)"},
        ExitCase{"CsvOfNoFile",
                 {"--to-csv", kNoFile, "/tmp/never.csv"},
                 1,
                 "ﾌｧｲﾙ /nonexistent/record.dat は開けません."},
        ExitCase{"CsvArguments", {"--to-csv", "in.dat"}, 2, "の 2 つを指定してください"}),
    testing_support::CaseName());

// The sample lines of a log's text, up to the last one whole.
std::vector<std::int32_t> SampleTicks(const std::string& text) {
    std::vector<std::int32_t> ticks;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (const auto sample = core::ReadSampleLine(text.substr(start, end - start)))
            ticks.push_back(sample->milliseconds);
    }
    return ticks;
}

class HeadlessProgramTest : public testing::Test {
protected:
    void StartRecording(const testing_support::MeterSimProcess& meter) {
        ASSERT_FALSE(meter.PortName().empty());
        Start(program,
              {QStringLiteral("--headless"), QStringLiteral("--port"),
               QString::fromStdString(meter.PortName()), QStringLiteral("--out"), out,
               QStringLiteral("--byte-size"), QStringLiteral("8"), QStringLiteral("--span"),
               QStringLiteral("30m")},
              state);
        clock.start();
    }

    void StartRecording() { StartRecording(meter); }

    // Polls the running program's journal, which it writes within a quarter of a second of
    // each sample, until it holds count samples; false after kPatience.
    bool JournalHoldsSamples(std::size_t count) const {
        const QDir journals(state.filePath(QStringLiteral("record")));
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const QString& name : journals.entryList({QStringLiteral("journal-*")}))
                if (SampleTicks(FileBytes(journals.filePath(name))).size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Reads the program's standard error, with the event loop running, until it tells text
    // (kPatience at the most); all it told.
    QString AwaitTold(const QString& text) {
        QString told;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                told += QString::fromUtf8(program.readAllStandardError());
                return told.contains(text);
            },
            testing_support::kPatienceMs))
            << "not told: " << text.toStdString();
        return told;
    }

    // The meter answers a while after each query, as a meter does, so that the tick that asked
    // has read the line before the answer comes, however long the machine keeps it waiting.
    testing_support::MeterSimProcess meter{{"--wave", "constant:12.34", "--delay", "100"}};
    QTemporaryDir state;
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("record.dat"));
    QProcess program;
    QElapsedTimer clock;
};

TEST_F(HeadlessProgramTest, ASignalStopsTheRecordAsTheButtonWouldAndSavesIt) {
    for (const int signal : {SIGINT, SIGTERM}) {
        StartRecording();
        ASSERT_TRUE(JournalHoldsSamples(4)) << "signal " << signal;
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(testing_support::kPatienceMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const std::string saved = FileBytes(out);
        EXPECT_TRUE(saved.starts_with("X axsis:10^-3 sec.\r\nSample&Condition\r\n\nX_Axsis_Full"))
            << saved;
        EXPECT_NE(saved.find("\nDMM_Y_Axsis_Range:10mV\n\n@\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(", 012.34\r\n"), std::string::npos) << saved;
        EXPECT_TRUE(saved.ends_with(", 012.34\r\n$\r\n")) << saved;
        EXPECT_GE(SampleTicks(saved).size(), 4u) << saved;
        EXPECT_TRUE(
            core::LeftJournal::FindIn(state.filePath(QStringLiteral("record")).toStdString())
                .empty())
            << "a saved record leaves no journal";
        QFile::remove(out);
    }
}

// The journal is synced every second, and the record's first sample comes a tick after the
// program started: the last sample in the journal is at most a second and two ticks older than
// the time the program ran.
TEST_F(HeadlessProgramTest, AKilledRecordLosesAtMostTheJournalsLastSecond) {
    StartRecording();
    // The record runs for a while of real time: what the journal holds is measured against it.
    QThread::msleep(4000);
    const qint64 ran = clock.elapsed();
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(testing_support::kPatienceMs));
    const std::vector<core::LeftJournal> left =
        core::LeftJournal::FindIn(state.filePath(QStringLiteral("record")).toStdString());
    ASSERT_EQ(left.size(), 1u);
    const std::vector<std::int32_t> ticks = SampleTicks(left[0].Read());
    ASSERT_FALSE(ticks.empty());
    EXPECT_GE(ticks.back(), ran - 1000 - 2 * 500 - 500) << "ran " << ran << " ms";
}

TEST_F(HeadlessProgramTest, ALostLineIsReportedOnTheErrorStreamAndTheRecordGoesOn) {
    const testing_support::MeterSimProcess vanishing({"--vanish-after", "2"});
    StartRecording(vanishing);
    const QString lost =
        QStringLiteral("ポート「%1」の回線が切れました。記録は続け、1秒ごとに開き直します")
            .arg(QString::fromStdString(vanishing.PortName()));
    QString told = AwaitTold(lost);
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(testing_support::kPatienceMs));
    EXPECT_EQ(program.exitCode(), 0);
    told += QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(told.contains(lost)) << told.toStdString();
    const std::string saved = FileBytes(out);
    EXPECT_TRUE(saved.ends_with(",\r\n$\r\n"))
        << "samples with no reading until the end: " << saved;
}

}  // namespace
