// The program run from the command line: its exit statuses and messages, a record without a
// window ended by a signal, the crash journal of one that is killed, and the edges of its
// output: a CSV file that is its own data file, two records into one file, a closed standard
// error, an output that cannot be written, and Qt's own messages.

#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/journal_folder.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "support/case_name.h"
#include "support/dies_with_the_test.h"
#include "support/meter_sim_process.h"
#include "support/patience.h"
#include "support/qt_file_bytes.h"

namespace {

using testing_support::ReadBytes;

struct Outcome {
    int status;
    QString out;
    QString err;
};

// How long a program may take to end once it has been told to, or to refuse at its start.
constexpr int kDeadlineMs = testing_support::kPatienceMs;

QProcessEnvironment Environment(const QTemporaryDir& state, const QStringList& unset = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    for (const QString& name : unset)
        environment.remove(name);
    return environment;
}

// The program, or the command that runs it (setpriv ... recorder) with the program's arguments.
void Start(QProcess& program, const QStringList& arguments, const QTemporaryDir& state,
           const QStringList& unset = {},
           const QStringList& command = {QStringLiteral(RECORDER_PROGRAM_PATH)}) {
    program.setProcessEnvironment(Environment(state, unset));
    testing_support::DiesWithTheTest(program);
    program.start(command[0], command.mid(1) + arguments);
    ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
}

Outcome Ended(QProcess& program) {
    EXPECT_TRUE(program.waitForFinished(kDeadlineMs));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

Outcome RunToEnd(const QStringList& arguments, const QStringList& unset = {},
                 const QTemporaryDir& state = QTemporaryDir()) {
    QProcess program;
    Start(program, arguments, state, unset);
    return Ended(program);
}

// Polls until done() holds, while the program runs; false when it ended first or the deadline
// passed.
bool WaitUntil(QProcess& program, const std::function<bool()>& done, int deadlineMs = 60'000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < deadlineMs) {
        if (done()) return true;
        if (program.state() == QProcess::NotRunning || program.waitForFinished(100)) return false;
    }
    return false;
}

// SIGINT to the program while it runs; never to the process group, which a pid of 0 names.
void Interrupt(QProcess& program) {
    if (program.processId() > 0) ::kill(static_cast<pid_t>(program.processId()), SIGINT);
}

// The journal files in a run's state folder: one appears once its record has started.
QStringList Journals(const QTemporaryDir& state) {
    return QDir(state.filePath(QStringLiteral("record")))
        .entryList({QStringLiteral("journal-*.dat")}, QDir::Files);
}

struct ExitCase {
    const char* name;
    QStringList arguments;  // OUT stands for a file in a folder of the test's own
    int status;
    const char* told;        // in the standard error, or the standard output for a status of 0
    QStringList unset = {};  // environment variables the program runs without
};

class ExitStatusTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatusTest, TellsWhatWentWrongAndExitsWithItsStatus) {
    const QTemporaryDir folder;
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("OUT"), folder.filePath(QStringLiteral("rec.dat")));
    const Outcome run = RunToEnd(arguments, GetParam().unset);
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
        ExitCase{
            "HelpTellsTheTimeColumns", {"--help"}, 0, "経過時間には停止していた時間が入りません"},
        ExitCase{"PortNotThere",
                 {"--headless", "--port", "/nonexistent/tty", "--out", "OUT"},
                 1,
                 "ポート「/nonexistent/tty」を開けません (In CreateFile)"},
        ExitCase{"LanMeterNotListening",
                 {"--headless", "--meter", "scpi", "--port", "tcp:127.0.0.1:1", "--out", "OUT"},
                 1,
                 "ポート「tcp:127.0.0.1:1」を開けません (In CreateFile)"},
        ExitCase{"BadMeter",
                 {"--headless", "--meter", "dmm", "--port", "p", "--out", "o"},
                 2,
                 "recorder: --meter の値 'dmm' は使えません"},
        ExitCase{"OutputNotThere",
                 {"--headless", "--port", "/nonexistent/tty", "--out", kNoFile},
                 1,
                 "ﾌｧｲﾙ /nonexistent/record.dat を作成できません."},
        ExitCase{"WindowUnknownOption", {"--bogus"}, 2, "recorder: 不明な引数です: --bogus"},
        ExitCase{"WindowHeadlessSetting",
                 {"--port", "X"},
                 2,
                 "recorder: --port は --headless の記録の設定です"},
        ExitCase{"WindowStrayArgument",
                 {"-style", "fusion", "rec.dat"},
                 2,
                 "recorder: 不明な引数です: rec.dat"},
        ExitCase{"WindowWithoutDisplay",
                 {},
                 1,
                 "xvfb-run -a recorder",
                 {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}},
        ExitCase{"CsvOfNoFile",
                 {"--to-csv", kNoFile, "/tmp/never.csv"},
                 1,
                 "ﾌｧｲﾙ /nonexistent/record.dat は開けません."},
        ExitCase{"CsvArguments", {"--to-csv", "in.dat"}, 2, "の 2 つを指定してください"},
        ExitCase{"StorePassword",
                 {"--headless", "--port", "p", "--out", "o", "--store",
                  "postgresql://recorder:secret@labdb/lab"},
                 2,
                 "recorder: --store: ストアの URL にパスワードは書けません"},
        ExitCase{"BenchWithoutStore",
                 {"--headless", "--port", "p", "--out", "o", "--bench", "b"},
                 2,
                 "--bench は --store と一緒に指定してください"},
        ExitCase{"StoreStatusPassword",
                 {"--store-status", "postgresql://recorder@labdb/lab?password=secret"},
                 2,
                 "recorder: --store-status: ストアの URL にパスワードは書けません"},
        ExitCase{"WindowStoreSetting",
                 {"--store", "postgresql://recorder@labdb/lab"},
                 2,
                 "recorder: --store は --headless の記録の設定です"}),
    testing_support::CaseName());

// The sample lines of a log's text as the replay reads them, up to the last one whole.
std::vector<core::LoggedSample> Samples(const std::string& text) {
    std::vector<core::LoggedSample> samples;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (auto sample = core::ReadSampleLine(text.substr(start, end - start)))
            samples.push_back(std::move(*sample));
    }
    return samples;
}

std::vector<std::int32_t> SampleTicks(const std::string& text) {
    std::vector<std::int32_t> ticks;
    for (const core::LoggedSample& sample : Samples(text))
        ticks.push_back(sample.milliseconds);
    return ticks;
}

// The text of the journal of a run's record, once it has started.
std::string JournalText(const QTemporaryDir& state) {
    const QStringList journals = Journals(state);
    if (journals.isEmpty()) return {};
    return ReadBytes(state.filePath(QStringLiteral("record/") + journals.constFirst()));
}

std::vector<std::int32_t> JournalTicks(const QTemporaryDir& state) {
    return SampleTicks(JournalText(state));
}

bool Sampled(const QTemporaryDir& state) {
    return !JournalTicks(state).empty();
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

    // Reads the program's standard error, with the event loop running, until it tells text
    // (kPatience at the most); all it told.
    QString AwaitTold(const QString& text) {
        QString told;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                told += QString::fromUtf8(program.readAllStandardError());
                return told.contains(text);
            },
            kDeadlineMs))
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
        ASSERT_TRUE(WaitUntil(program, [&] { return JournalTicks(state).size() >= 4; }))
            << "signal " << signal;
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const std::string saved = ReadBytes(out);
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
    ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
    const std::vector<core::LeftJournal> left =
        core::LeftJournal::FindIn(state.filePath(QStringLiteral("record")).toStdString());
    ASSERT_EQ(left.size(), 1u);
    const std::vector<std::int32_t> ticks = SampleTicks(left[0].Read().text);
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
    ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
    EXPECT_EQ(program.exitCode(), 0);
    told += QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(told.contains(lost)) << told.toStdString();
    const std::string saved = ReadBytes(out);
    EXPECT_TRUE(saved.ends_with(",\r\n$\r\n"))
        << "samples with no reading until the end: " << saved;
}

// A record without a window starts no window platform: the warning one gives where
// XDG_RUNTIME_DIR is not set ("QStandardPaths: XDG_RUNTIME_DIR not set, …") never comes, with
// --verbose or without, and the standard error holds the record's own report alone.
struct MessagesCase {
    const char* name;
    QStringList options;
};

class QtMessagesTest : public testing::TestWithParam<MessagesCase> {};

TEST_P(QtMessagesTest, NoWindowPlatformSpeaksWithOrWithoutVerbose) {
    const QTemporaryDir folder;
    const Outcome run =
        RunToEnd(QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                             QStringLiteral("/nonexistent/tty"), QStringLiteral("--out"),
                             folder.filePath(QStringLiteral("rec.dat"))} +
                     GetParam().options,
                 {QStringLiteral("XDG_RUNTIME_DIR")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("ポート「/nonexistent/tty」を開けません (In CreateFile)\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, QtMessagesTest,
                         testing::Values(MessagesCase{"Quiet", {}},
                                         MessagesCase{"Verbose", {"--verbose"}}),
                         testing_support::CaseName());

const std::string kLog = "X\r\n\n60\n9:00:00\nDMM_Y_Axsis_Range:10mV\n\n@\r\n500, 001.00\r\n$\r\n";

// The CSV file named is the data file itself, by another name or the same.
struct SameFileCase {
    const char* name;
    std::function<QString(const QTemporaryDir& folder, const QString& in)> outName;
};

class CsvOfItselfTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(CsvOfItselfTest, IsRefusedAndNothingIsWritten) {
    const QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("rec.dat"));
    std::ofstream(in.toStdString(), std::ios::binary) << kLog;
    const QString out = GetParam().outName(folder, in);
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
    const Outcome run = RunToEnd({QStringLiteral("--to-csv"), in, out});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("recorder: CSV ファイル %1 はデータファイル %2 と同じファイルです")
            .arg(out, in)))
        << run.err.toStdString();
    EXPECT_EQ(ReadBytes(in), kLog);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvOfItselfTest,
    testing::Values(
        SameFileCase{"SameName", [](auto&, const QString& in) { return in; }},
        SameFileCase{"OtherSpelling",
                     [](const QTemporaryDir& folder, auto&) {
                         return folder.path() + QStringLiteral("/./rec.dat");
                     }},
        SameFileCase{"SymbolicLink",
                     [](const QTemporaryDir& folder, const QString& in) {
                         const QString link = folder.filePath(QStringLiteral("rec.csv"));
                         QFile::link(in, link);
                         return link;
                     }},
        SameFileCase{"HardLink",
                     [](const QTemporaryDir& folder, const QString& in) {
                         const QString link = folder.filePath(QStringLiteral("rec.csv"));
                         EXPECT_EQ(::link(in.toStdString().c_str(), link.toStdString().c_str()), 0);
                         return link;
                     }}),
    testing_support::CaseName());

// A second record into the file a first one records into, by its name or another.
struct SecondOutputCase {
    const char* name;
    std::function<QString(const QTemporaryDir& folder, const QString& out)> secondOut;
};

class TwoRecordsTest : public HeadlessProgramTest,
                       public testing::WithParamInterface<SecondOutputCase> {};

TEST_P(TwoRecordsTest, TheSecondIsRefusedAtItsStartAndTheFirstGoesOn) {
    StartRecording();
    ASSERT_TRUE(WaitUntil(program, [&] { return Sampled(state); }));
    const testing_support::MeterSimProcess secondMeter({"--wave", "constant:56.78"});
    const QTemporaryDir secondState;
    const QString secondOut = GetParam().secondOut(folder, out);
    const Outcome second =
        RunToEnd({QStringLiteral("--headless"), QStringLiteral("--port"),
                  QString::fromStdString(secondMeter.PortName()), QStringLiteral("--out"),
                  secondOut, QStringLiteral("--byte-size"), QStringLiteral("8")},
                 {}, secondState);
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.contains(
        QStringLiteral("ファイル「%1」には別の記録が書き込み中です").arg(secondOut)))
        << second.err.toStdString();
    EXPECT_TRUE(Journals(secondState).isEmpty()) << "the second never started";

    Interrupt(program);
    const Outcome first = Ended(program);
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    const std::string saved = ReadBytes(out);
    EXPECT_TRUE(saved.ends_with(", 012.34\r\n$\r\n")) << saved;
    EXPECT_EQ(saved.find("56.78"), std::string::npos) << saved;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks),
              QStringList{QStringLiteral("record.dat")})
        << "the lock is gone with the first";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwoRecordsTest,
    testing::Values(SecondOutputCase{"SameName", [](auto&, const QString& out) { return out; }},
                    SecondOutputCase{"SymbolicLink",
                                     [](const QTemporaryDir&, const QString& out) {
                                         const QString link = out + QStringLiteral(".link");
                                         QFile::link(out, link);
                                         return link;
                                     }}),
    testing_support::CaseName());

// A reader of the standard error that went away (2>&1 | head -c 1) ends neither the progress
// lines' writer nor the record: it goes on past the first progress line, ten seconds in.
TEST_F(HeadlessProgramTest, AClosedStandardErrorDoesNotEndTheRecord) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const int writeEnd = ends[1];
    program.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
    StartRecording();
    ::close(writeEnd);
    EXPECT_TRUE(WaitUntil(program, [&] {
        const std::vector<std::int32_t> ticks = JournalTicks(state);
        return !ticks.empty() && ticks.back() > 12'000;
    }));
    Interrupt(program);
    program.waitForFinished(kDeadlineMs);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no SIGPIPE";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(ReadBytes(out).ends_with(", 012.34\r\n$\r\n")) << ReadBytes(out);
}

constexpr uid_t kNobody = 65534;

// A case's folder, a copy of the program and the meter's line, all open to the unprivileged
// user "nobody", as whom the program runs when the suite runs as root: root may write anything.
class AsUser {
public:
    AsUser() {
        ::chmod(root.path().toStdString().c_str(), 0755);
        QDir(root.path()).mkdir(QStringLiteral("d"));
        QDir(root.path()).mkdir(QStringLiteral("state"));
        QFile::copy(QStringLiteral(RECORDER_PROGRAM_PATH), program);
        Own(Folder(), 0755);
        Own(root.filePath(QStringLiteral("state")), 0755);
    }

    // Owned by the user the program runs as, so that only the mode decides what it may do.
    static void Own(const QString& path, mode_t mode) {
        if (::geteuid() == 0) (void)!::lchown(path.toStdString().c_str(), kNobody, kNobody);
        ::chmod(path.toStdString().c_str(), mode);
    }

    QString Folder() const { return root.filePath(QStringLiteral("d")); }
    QString operator/(const char* name) const { return Folder() + QLatin1Char('/') + name; }

    QStringList Command() const {
        QStringList command;
        if (::geteuid() == 0)
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
                    << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups")
                    << QStringLiteral("--");
        return command << program;
    }

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("recorder"));
};

// What the case leaves in the folder, as the program's user, and the name it records into.
struct OutputCase {
    const char* name;
    std::function<QString(const AsUser&)> prepare;
    bool refused;
};

class OutputAsUserTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputAsUserTest, AnOutputThatCannotBeWrittenIsToldBeforeAnythingIsRecorded) {
    const AsUser user;
    const testing_support::MeterSimProcess meter({"--wave", "constant:12.34"});
    ASSERT_FALSE(meter.PortName().empty());
    AsUser::Own(QStringLiteral("/dev/") + QString::fromStdString(meter.PortName()), 0600);
    const QString out = GetParam().prepare(user);
    const std::string before = ReadBytes(out);
    const QTemporaryDir state(user.root.filePath(QStringLiteral("state/XXXXXX")));
    AsUser::Own(state.path(), 0755);
    QProcess program;
    Start(program,
          {QStringLiteral("--headless"), QStringLiteral("--port"),
           QString::fromStdString(meter.PortName()), QStringLiteral("--out"), out,
           QStringLiteral("--byte-size"), QStringLiteral("8")},
          state, {}, user.Command());
    if (GetParam().refused) {
        const Outcome run = Ended(program);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QStringLiteral("ﾌｧｲﾙ %1 を作成できません.\n").arg(out));
        EXPECT_TRUE(Journals(state).isEmpty()) << "no record was started";
        EXPECT_EQ(ReadBytes(out), before);
    } else {
        ASSERT_TRUE(WaitUntil(program, [&] { return Sampled(state); }));
        Interrupt(program);
        const Outcome run = Ended(program);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(ReadBytes(out).ends_with("$\r\n")) << ReadBytes(out);
    }
    ::chmod(user.Folder().toStdString().c_str(), 0755);
    EXPECT_FALSE(QDir(user.Folder())
                     .entryList(QDir::Files | QDir::Hidden)
                     .join(' ')
                     .contains(QStringLiteral(".lock")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputAsUserTest,
    testing::Values(OutputCase{"NoSuchFolder",
                               [](const AsUser& user) { return user / "none/rec.dat"; }, true},
                    OutputCase{"ReadOnlyFolder",
                               [](const AsUser& user) {
                                   AsUser::Own(user.Folder(), 0555);
                                   return user / "rec.dat";
                               },
                               true},
                    OutputCase{"ReadOnlyFile",
                               [](const AsUser& user) {
                                   std::ofstream((user / "rec.dat").toStdString()) << "earlier\r\n";
                                   AsUser::Own(user / "rec.dat", 0444);
                                   return user / "rec.dat";
                               },
                               true},
                    OutputCase{"AFolder",
                               [](const AsUser& user) {
                                   QDir(user.Folder()).mkdir(QStringLiteral("rec.dat"));
                                   AsUser::Own(user / "rec.dat", 0755);
                                   return user / "rec.dat";
                               },
                               true},
                    // Saved in place: the file itself holds the lock.
                    OutputCase{"WritableFileInAReadOnlyFolder",
                               [](const AsUser& user) {
                                   std::ofstream((user / "rec.dat").toStdString()) << "earlier\r\n";
                                   AsUser::Own(user / "rec.dat", 0644);
                                   AsUser::Own(user.Folder(), 0555);
                                   return user / "rec.dat";
                               },
                               false}),
    testing_support::CaseName());

// --- meters of every profile ---

// The readings of a log's sample lines, the empty ones too, up to the last line whole.
std::vector<std::string> Readings(const std::string& text) {
    std::vector<std::string> readings;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (const auto sample =
                core::SplitSampleLine(std::string_view(text).substr(start, end - start)))
            readings.emplace_back(sample->reading);
    }
    return readings;
}

std::size_t CountOf(const std::vector<std::string>& readings, const std::string& reading) {
    return static_cast<std::size_t>(std::count(readings.begin(), readings.end(), reading));
}

// The reading and percent cells of a CSV file's sample rows: its last two cells.
std::vector<std::pair<std::string, std::string>> CsvReadings(const std::string& csv) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::size_t start = csv.find("\r\n") + 2;
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string row = csv.substr(start, end - start);
        const std::size_t last = row.rfind(',');
        const std::size_t before = row.rfind(',', last - 1);
        rows.emplace_back(row.substr(before + 1, last - before - 1), row.substr(last + 1));
    }
    return rows;
}

QStringList RecordOptions(const QString& port, const QString& out) {
    return {QStringLiteral("--headless"),
            QStringLiteral("--port"),
            port,
            QStringLiteral("--out"),
            out,
            QStringLiteral("--span"),
            QStringLiteral("30m"),
            QStringLiteral("--range"),
            QStringLiteral("100")};
}

// Every meter-sim run reads a constant 12.34 mV; the range is 100 mV, so the percent is the
// number of millivolts the meter shows.
struct ProfileRunCase {
    const char* name;
    std::vector<std::string> meter;  // meter-sim's arguments besides the wave
    QStringList options;             // the recorder's besides the port, output, span and range
    std::string reading;             // as the log keeps it
    std::string percent;             // as the CSV writes it
};

class ProfileRunTest : public testing::TestWithParam<ProfileRunCase> {};

TEST_P(ProfileRunTest, LogsTheMetersValueInMilliUnitsAndTheCsvItsPercent) {
    std::vector<std::string> simArguments = GetParam().meter;
    simArguments.insert(simArguments.end(), {"--wave", "constant:12.34"});
    const testing_support::MeterSimProcess meter(simArguments);
    ASSERT_FALSE(meter.PortName().empty());
    const QTemporaryDir state;
    const QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("rec.dat"));
    QProcess program;
    Start(program,
          RecordOptions(QString::fromStdString(meter.PortName()), out) + GetParam().options, state);
    ASSERT_TRUE(WaitUntil(program, [&] {
        return CountOf(Readings(JournalText(state)), GetParam().reading) >= 3;
    })) << JournalText(state);
    Interrupt(program);
    const Outcome run = Ended(program);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const std::string saved = ReadBytes(out);
    EXPECT_NE(saved.find("\nDMM_Y_Axsis_Range:100mV\n\n@\r\n"), std::string::npos) << saved;
    const std::vector<std::string> readings = Readings(saved);
    EXPECT_GE(CountOf(readings, GetParam().reading), 3u) << saved;
    EXPECT_EQ(CountOf(readings, GetParam().reading) + CountOf(readings, ""), readings.size())
        << "a sample reads the meter's value or nothing: " << saved;

    const QString csv = folder.filePath(QStringLiteral("rec.csv"));
    ASSERT_EQ(RunToEnd({QStringLiteral("--to-csv"), out, csv}).status, 0);
    std::size_t percents = 0;
    for (const auto& [reading, percent] : CsvReadings(ReadBytes(csv))) {
        if (reading != GetParam().reading) continue;
        EXPECT_EQ(percent, GetParam().percent);
        ++percents;
    }
    EXPECT_EQ(percents, CountOf(readings, GetParam().reading));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileRunTest,
    testing::Values(
        ProfileRunCase{"Standard", {"--delay", "100"}, {"--byte-size", "8"}, " 012.34", "12.34"},
        ProfileRunCase{"Scpi",
                       {"--protocol", "scpi"},
                       {"--meter", "scpi", "--byte-size", "8"},
                       " 12.340",
                       "12.34"},
        // The 400.0 mV range shows a tenth of a millivolt.
        ProfileRunCase{
            "Fs9721", {"--protocol", "fs9721"}, {"--meter", "fs9721"}, " 12.300", "12.3"},
        ProfileRunCase{
            "Fs9922", {"--protocol", "fs9922"}, {"--meter", "fs9922"}, " 12.300", "12.3"},
        // A pseudo-terminal carries 8 data bits and no parity only.
        ProfileRunCase{"Es51922",
                       {"--protocol", "es51922"},
                       {"--meter", "es51922", "--byte-size", "8", "--parity", "0"},
                       " 12.340",
                       "12.34"}),
    testing_support::CaseName());

// The meter's readings come, stop while its server is gone, and come again once it is back; the
// set-up line goes to each connection once.
TEST(LanMeterRunTest, TheRecordGoesOnWhileTheServerIsGoneAndReadsAgainOnceItIsBack) {
    const QTemporaryDir state;
    const QTemporaryDir folder;
    const QString queries = folder.filePath(QStringLiteral("queries.log"));
    const testing_support::MeterSimProcess meter(
        {"--protocol", "scpi", "--listen", "0", "--wave", "constant:12.34", "--vanish-after", "4",
         "--return-after", "1500", "--count-log", queries.toStdString()});
    ASSERT_FALSE(meter.PortName().empty());
    const QString port =
        QStringLiteral("tcp:127.0.0.1:") + QString::fromStdString(meter.PortName());
    const QString out = folder.filePath(QStringLiteral("rec.dat"));
    QProcess program;
    Start(program,
          RecordOptions(port, out) + QStringList{QStringLiteral("--meter"), QStringLiteral("scpi"),
                                                 QStringLiteral("--setup"),
                                                 QStringLiteral("CONF:VOLT:DC 10")},
          state);
    // A reading, then none, then readings again.
    const auto resumed = [&] {
        const std::vector<std::string> readings = Readings(JournalText(state));
        const auto first = std::find(readings.begin(), readings.end(), " 12.340");
        const auto gap = std::find(first, readings.end(), "");
        return std::find(gap, readings.end(), " 12.340") != readings.end();
    };
    ASSERT_TRUE(WaitUntil(program, resumed)) << JournalText(state);
    Interrupt(program);
    const Outcome run = Ended(program);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral(
            "ポート「127.0.0.1:%1」の回線が切れました。記録は続け、1秒ごとに開き直します")
            .arg(QString::fromStdString(meter.PortName()))))
        << run.err.toStdString();
    const std::string saved = ReadBytes(out);
    EXPECT_TRUE(saved.ends_with("\r\n$\r\n")) << saved;
    const std::string asked = ReadBytes(queries);
    std::size_t setups = 0;
    for (std::size_t at = 0; (at = asked.find("setup CONF:VOLT:DC 10\n", at)) != std::string::npos;
         ++at)
        ++setups;
    EXPECT_GE(setups, 2u) << asked;
    EXPECT_EQ(asked.find("setup"), asked.find("setup CONF:VOLT:DC 10")) << asked;
}

// --- a meter the acquisition tool reads ---

// The tool's demo device, narrowed to one analog channel at ten samples a second: a square wave
// between -10 V and +10 V.
const QStringList kSigrokDemo = {
    QStringLiteral("--meter"),         QStringLiteral("sigrok"),
    QStringLiteral("--sigrok-driver"), QStringLiteral("demo:analog_channels=1:logic_channels=0"),
    QStringLiteral("--setup"),         QStringLiteral("samplerate=10")};

TEST(SigrokRunTest, LogsTheToolsValuesInMilliUnitsAndTheCsvTheirPercents) {
    const QTemporaryDir state;
    const QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("rec.dat"));
    QProcess program;
    Start(program,
          QStringList{QStringLiteral("--headless"), QStringLiteral("--out"), out,
                      QStringLiteral("--span"), QStringLiteral("30m"), QStringLiteral("--range"),
                      QStringLiteral("100000")} +
              kSigrokDemo,
          state);
    const auto bothSigns = [&] {
        const std::vector<std::string> readings = Readings(JournalText(state));
        return CountOf(readings, "-10000.") >= 2 && CountOf(readings, " 10000.") >= 2;
    };
    ASSERT_TRUE(WaitUntil(program, bothSigns)) << JournalText(state);
    Interrupt(program);
    const Outcome run = Ended(program);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<std::string> readings = Readings(ReadBytes(out));
    EXPECT_EQ(CountOf(readings, "-10000.") + CountOf(readings, " 10000.") + CountOf(readings, ""),
              readings.size())
        << ReadBytes(out);

    const QString csv = folder.filePath(QStringLiteral("rec.csv"));
    ASSERT_EQ(RunToEnd({QStringLiteral("--to-csv"), out, csv}).status, 0);
    const std::map<std::string, std::string> percents = {{"-10000.", "-10"}, {" 10000.", "10"}};
    for (const auto& [reading, percent] : CsvReadings(ReadBytes(csv))) {
        if (percents.contains(reading)) {
            EXPECT_EQ(percent, percents.at(reading));
        }
    }
}

// A driver the tool does not know ends it at once, and the record says so in the tool's own
// words instead of telling a lost line.
TEST(SigrokRunTest, ADriverTheToolDoesNotKnowIsToldInItsOwnWords) {
    const QTemporaryDir state;
    const QTemporaryDir folder;
    QProcess program;
    Start(program,
          {QStringLiteral("--headless"), QStringLiteral("--out"),
           folder.filePath(QStringLiteral("rec.dat")), QStringLiteral("--meter"),
           QStringLiteral("sigrok"), QStringLiteral("--sigrok-driver"),
           QStringLiteral("no-such-driver")},
          state);
    const QString told = QStringLiteral(
        "sigrok-cli が終わりました: Driver no-such-driver not found. "
        "記録は続け、1秒ごとに起動し直します");
    QString err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += QString::fromUtf8(program.readAllStandardError());
            return err.contains(told);
        },
        kDeadlineMs))
        << err.toStdString();
    Interrupt(program);
    EXPECT_EQ(Ended(program).status, 0);
}

TEST(SigrokRunTest, AMissingToolIsToldAndNothingIsRecorded) {
    const QTemporaryDir state;
    const QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = Environment(state);
    environment.insert(QStringLiteral("PATH"), folder.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(RECORDER_PROGRAM_PATH),
                  QStringList{QStringLiteral("--headless"), QStringLiteral("--out"),
                              folder.filePath(QStringLiteral("rec.dat"))} +
                      kSigrokDemo);
    const Outcome run = Ended(program);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        QStringLiteral(
            "sigrok-cli が見つかりません。Debian のパッケージ sigrok-cli を入れてください\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("rec.dat"))));
}

}  // namespace
