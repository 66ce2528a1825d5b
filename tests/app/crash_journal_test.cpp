// The crash journal of the whole program: a record killed mid-way comes back at the next start,
// a loaded record with it, a load writes no journal, a second running program leaves the first
// one's journal alone, the termination signals end the program with the journal kept, and a
// journal that cannot be written is reported once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/error_report.h"
#include "app/program.h"
#include "core/journal_folder.h"
#include "core/record_format.h"
#include "support/child_process.h"
#include "support/counting_beeper.h"
#include "support/file_bytes.h"
#include "support/folder_watch.h"
#include "support/idle.h"
#include "support/manual_clock.h"
#include "support/meter_sim_process.h"
#include "support/scripted_dialogs.h"

namespace {

using testing_support::ReadBytes;

using testing_support::ChildProcess;
using testing_support::MeterSimProcess;

// Every test keeps its journals in a state folder of its own.
class CrashJournalTest : public ::testing::Test {
protected:
    CrashJournalTest() {
        ::setenv("XDG_STATE_HOME", state.path().toLocal8Bit().constData(), 1);
        report.SetPresenter([this](const QString& text) { reports.append(text); });
    }
    ~CrashJournalTest() override { ::unsetenv("XDG_STATE_HOME"); }

    // The names in the journal folder that start with prefix.
    std::vector<std::string> Files(const std::string& prefix = "journal-") const {
        QStringList names = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
        std::vector<std::string> found;
        for (const QString& name : names)
            if (name.startsWith(QString::fromStdString(prefix)))
                found.push_back(name.toStdString());
        return found;
    }
    // Looks at the journal folder whenever something is done in it, until its one journal
    // holds the sample line, as its writer puts it there within a quarter of a second; false
    // after kPatience.
    bool JournalHolds(const std::string& sample) const {
        QDir().mkpath(QString::fromStdString(folder));
        testing_support::FolderWatch watch(folder);
        return watch.WaitUntil(
            [&] {
                const std::vector<std::string> names = Files();
                return names.size() == 1 &&
                       ReadBytes(folder + "/" + names.front()).find("\r\n" + sample + "\r\n") !=
                           std::string::npos;
            },
            testing_support::kPatience);
    }
    std::string OnlyJournal() const {
        const std::vector<std::string> names = Files();
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : folder + "/" + names.front();
    }

    // The recording program on a meter of its own, once it has logged count samples.
    std::vector<std::string> RecordFor(ChildProcess& program, int count) {
        EXPECT_EQ(program.ReadLine(), "recording");
        std::vector<std::string> samples;
        for (int i = 0; i < count; ++i)
            samples.push_back(program.ReadLine().value_or("(nothing)"));
        return samples;
    }

    // A data file of some thousand samples beside the journal folder, its line breaks mixed so
    // that a load changes them.
    std::string WriteLabFile() const {
        std::string bytes =
            "X axsis:10^-3 sec.\r\nSample&Condition\nX_Axsis_Full(sec):3600\n"
            "12:00:00\nDMM_Y_Axsis_Range:100mV\n\n@\r\n";
        for (int i = 0; i < 5000; ++i)
            bytes.append(core::SampleLine(std::to_string(i * 500 + 312), " 012.34"))
                .append(i % 3 == 0 ? "\r" : "\r\n");
        const std::string path = state.filePath(QStringLiteral("lab.dat")).toStdString();
        std::ofstream(path, std::ios::binary) << bytes.append("$");
        return path;
    }

    QTemporaryDir state;
    std::string folder = state.path().toStdString() + "/record";
    MeterSimProcess meter{{"--wave", "constant:12.34"}};
    QStringList reports;
    app::ErrorReport report;
    // The program's clock, beep and dialogs, as the test hands them in: a question it does not
    // answer itself is asked on screen.
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
};

// Presses Enter on the next message box and keeps its text.
void AnswerWithEnter(QString& text) {
    QTimer::singleShot(0, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST_F(CrashJournalTest, AKilledRecordComesBackByteForByteWithEnter) {
    ChildProcess first(RECORDING_PROGRAM_PATH, {meter.PortName()});
    const std::vector<std::string> samples = RecordFor(first, 6);
    ASSERT_TRUE(JournalHolds(samples.back())) << samples.back();
    first.Signal(SIGKILL);
    first.WaitForExit();
    const std::string journal = OnlyJournal();
    const std::string bytes = ReadBytes(journal);

    app::Program second(report, clock, beeper, dialogs);
    QString asked;
    AnswerWithEnter(asked);
    second.Start();
    const core::RecordLog& log = second.windows.form1.Session().DataStock;
    EXPECT_TRUE(asked.startsWith(QString::fromUtf8(app::CrashJournal::kRestoreQuestion)));
    EXPECT_EQ(log.Text(), bytes);
    EXPECT_TRUE(log.Modified());
    for (const std::string& sample : samples)
        EXPECT_NE(bytes.find("\r\n" + sample + "\r\n"), std::string::npos) << sample;
    second.journal.Journal().Flush();
    EXPECT_EQ(OnlyJournal(), journal) << "the restored record keeps its journal";
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

// The log's text once the file is loaded.
std::string LoadedText(const std::string& path) {
    core::RecordLog log;
    log.LoadFromFile(path);
    return log.Text();
}

// A kill right after the first sample that followed a load: the journal that is found holds the
// loaded entries before the record's own, and they come back whole.
TEST_F(CrashJournalTest, AKilledRecordAfterALoadComesBackWithTheLoadedEntries) {
    const std::string lab = WriteLabFile();
    ChildProcess first(RECORDING_PROGRAM_PATH, {meter.PortName(), lab});
    const std::string sample = RecordFor(first, 1).front();
    // Sample lines are not followed by a line break until the next entry: the loaded file has
    // no final one.
    const std::string logged = "\r\n" + sample;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::string> names = Files();
            return !names.empty() && ReadBytes(folder + "/" + names.front()).ends_with(logged);
        },
        10000));
    first.Signal(SIGKILL);
    first.WaitForExit();
    const std::string bytes = ReadBytes(OnlyJournal());

    app::Program second(report, clock, beeper, dialogs);
    QString asked;
    AnswerWithEnter(asked);
    second.Start();
    const core::RecordLog& log = second.windows.form1.Session().DataStock;
    EXPECT_EQ(log.Text(), bytes);
    EXPECT_TRUE(log.Modified());
    EXPECT_TRUE(bytes.starts_with(LoadedText(lab) + "\r\nX axsis:10^-3 sec.\r\n"));
    EXPECT_NE(bytes.find(logged), std::string::npos);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

// Nothing unsaved: the loaded file holds every entry, so the journal folder sees nothing made
// or written until the first sample after the load, when the journal holds the whole log.
TEST_F(CrashJournalTest, ALoadWritesNoJournalUntilTheFirstSampleAfterIt) {
    const std::string lab = WriteLabFile();
    ASSERT_TRUE(core::MakeJournalFolder(folder));
    app::Program program(report, clock, beeper, dialogs);
    program.Start();
    TForm1& form1 = program.windows.form1;
    testing_support::FolderWatch watch(folder);
    ASSERT_TRUE(watch.Watching());
    dialogs.exec = [&lab](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(lab));
        return true;
    };
    form1.ReadDataClick();
    program.journal.Journal().Flush();
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    ASSERT_EQ(form1.Session().DataStock.Text(), LoadedText(lab));

    form1.Session().LogSample("312", " 012.34");
    program.journal.Journal().Flush();
    EXPECT_EQ(ReadBytes(OnlyJournal()), form1.Session().DataStock.Text());
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(CrashJournalTest, ASecondRunningProgramLeavesTheFirstOnesJournalAlone) {
    ChildProcess first(RECORDING_PROGRAM_PATH, {meter.PortName()});
    RecordFor(first, 2);
    const std::string journal = OnlyJournal();
    struct stat before {};
    ASSERT_EQ(::stat(journal.c_str(), &before), 0);
    const std::string bytes = ReadBytes(journal);

    app::Program second(report, clock, beeper, dialogs);
    int asked = 0;
    dialogs.askRestore = [&](QWidget*, const QString&) { return ++asked, true; };
    second.Start();
    second.windows.form1.Session().DataStock.Add("the second program's entry");
    second.journal.Journal().Flush();
    ASSERT_TRUE(first.ReadLine().has_value());

    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Files().size(), 2u);
    struct stat after {};
    ASSERT_EQ(::stat(journal.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const std::string now = ReadBytes(journal);
    EXPECT_TRUE(now.starts_with(bytes));
    EXPECT_GT(now.size(), bytes.size()) << "the first program goes on writing it";
    EXPECT_EQ(now.find("second program"), std::string::npos);
    EXPECT_NE(second.journal.Journal().Path(), journal);
}

TEST_F(CrashJournalTest, TerminationSignalsEndTheProgramWithTheJournalKept) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ChildProcess program(RECORDING_PROGRAM_PATH, {meter.PortName()});
        const std::vector<std::string> samples = RecordFor(program, 2);
        program.Signal(signal);
        EXPECT_EQ(program.WaitForExit(), 0) << "signal " << signal;
        const std::vector<core::LeftJournal> left = core::LeftJournal::FindIn(folder);
        ASSERT_EQ(left.size(), 1u) << "signal " << signal;
        const std::string bytes = left[0].Read().text;
        for (const std::string& sample : samples)
            EXPECT_NE(bytes.find("\r\n" + sample + "\r\n"), std::string::npos) << sample;
        left[0].SetAside();
    }
}

// A termination signal in the middle of a save lets the save finish, leaving no temporary file,
// and ends the message loop afterwards.
TEST_F(CrashJournalTest, ASaveInProgressCompletesBeforeATerminationSignalEndsTheProgram) {
    app::Program program(report, clock, beeper, dialogs);
    program.Start();
    core::RecordLog& log = program.windows.form1.Session().DataStock;
    for (int i = 0; i < 200'000; ++i)
        log.Add(core::SampleLine(std::to_string(i * 500), " 012.34"));
    QTemporaryDir target;
    const std::string path = target.filePath(QStringLiteral("record.dat")).toStdString();
    ::raise(SIGTERM);
    log.SaveToFile(path);
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    patience.start(testing_support::kPatienceMs);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ReadBytes(path), log.Text());
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A journal from an earlier run, as a killed program leaves it.
std::string LeaveJournal(const std::string& folder, const std::string& entry) {
    core::RecordLog log;
    core::Journal journal(folder, nullptr);
    log.SetObserver(&journal);
    log.Add(entry);
    journal.Flush();
    log.SetObserver(nullptr);
    return journal.Path();
}

TEST_F(CrashJournalTest, DiscardSetsTheJournalAsideAndStartsEmpty) {
    const std::string left = LeaveJournal(folder, "left\nbehind");
    const std::string bytes = ReadBytes(left);
    app::Program program(report, clock, beeper, dialogs);
    dialogs.askRestore = [](QWidget*, const QString&) { return false; };
    program.Start();
    EXPECT_EQ(program.windows.form1.Session().DataStock.Count(), 0);
    EXPECT_TRUE(Files().empty());
    const std::vector<std::string> aside = Files("discarded-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(folder + "/" + aside.front()), bytes);
}

// Whether the program has put its handler of SIGTERM in place, read from its status.
bool CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// A kill while the restore question waits is no answer: the program ends, and the journal
// stays where it was for the next start.
TEST_F(CrashJournalTest,
       ATerminationSignalDuringTheRestoreQuestionEndsTheProgramWithTheJournalKept) {
    const std::string left = LeaveJournal(folder, "left\nbehind");
    const std::string bytes = ReadBytes(left);
    QProcess program;
    program.start(QStringLiteral(RECORDER_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CatchesSigterm(program.processId()); }, 20'000));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(20'000);
    if (!ended) program.kill();
    EXPECT_TRUE(ended) << "the program went on after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(Files("discarded-").empty());
    EXPECT_EQ(ReadBytes(left), bytes);
}

TEST_F(CrashJournalTest, GoesAwayWhenTheClosingQuestionIsAnswered) {
    app::Program program(report, clock, beeper, dialogs);
    program.Start();
    TForm1& form1 = program.windows.form1;
    form1.Session().DataStock.Add("unsaved");
    program.journal.Journal().Flush();
    ASSERT_EQ(Files().size(), 1u);
    dialogs.askDiscardUnsaved = [] { return static_cast<int>(QMessageBox::Discard); };
    form1.close();
    program.journal.Journal().Flush();
    EXPECT_TRUE(Files().empty());
}

TEST_F(CrashJournalTest, AnUnwritableJournalIsReportedOnceAndRecordingGoesOn) {
    std::ofstream(state.filePath(QStringLiteral("file")).toStdString()) << "not a folder";
    ::setenv("XDG_STATE_HOME", state.filePath(QStringLiteral("file")).toLocal8Bit().constData(), 1);
    app::Program program(report, clock, beeper, dialogs);
    program.Start();
    for (int i = 0; i < 3; ++i) {
        program.windows.form1.Session().LogSample(std::to_string(i * 500), " 012.34");
        program.journal.Journal().Flush();
        EXPECT_TRUE(testing_support::RunUntilIdle());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, testing_support::kPatienceMs));
    EXPECT_TRUE(testing_support::RunUntilIdle());
    EXPECT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_EQ(program.windows.form1.Session().DataStock.Count(), 3);
}

}  // namespace
