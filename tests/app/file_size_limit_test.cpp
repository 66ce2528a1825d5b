// The program under a file size limit (ulimit -f): a save that would pass it fails as any
// failed write does, and leaves the earlier file byte for byte and no temporary file beside
// it; the journal meets the same limit, says so once, and the record goes on without it. The
// cases where the folder's permission matters run as the unprivileged user "nobody" when the
// suite runs as root.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "support/case_name.h"
#include "support/meter_sim_process.h"
#include "support/qt_file_bytes.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr rlim_t kLimit = 4096;
constexpr uid_t kNobody = 65534;
const std::string kEarlier = "earlier\r\n";

// The user the program runs as owns what it may write, so that only the modes decide.
void Own(const QString& path, mode_t mode, bool asNobody) {
    if (asNobody && ::geteuid() == 0) {
        ASSERT_EQ(::chown(path.toLocal8Bit().constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0);
}

// A record of 300 samples, whose CSV is well past the limit.
std::string LongRecord() {
    std::string text =
        "Sample&Condition\r\n\r\nX_Axsis_Full(sec):3600\r\n10:00:00\r\n"
        "DMM_Y_Axsis_Range:10mV\r\n\r\n@\r\n";
    for (int i = 1; i <= 300; ++i)
        text += std::to_string(i * 500) + ", 012.34\r\n";
    return text + "$\r\n";
}

// A case's files: the data file "in.dat", the folder "d" that the program writes into, and
// "state" for the journal.
class LimitFolder {
public:
    LimitFolder() {
        ::chmod(root_.path().toLocal8Bit().constData(), 0755);
        QDir(root_.path()).mkdir(QStringLiteral("d"));
        WriteBytes(In(), LongRecord());
        ::chmod(In().toLocal8Bit().constData(), 0644);
    }
    ~LimitFolder() { ::chmod(Out().toLocal8Bit().constData(), 0755); }

    QString In() const { return root_.filePath(QStringLiteral("in.dat")); }
    QString Out() const { return root_.filePath(QStringLiteral("d")); }
    QString Out(const QString& name) const { return Out() + QLatin1Char('/') + name; }
    QString State() const { return root_.filePath(QStringLiteral("state")); }
    QString JournalReport() const {
        return QStringLiteral(
                   "記録の控え %1/record に書き込めません。記録は続きます (ファイルが大きすぎます)")
            .arg(State());
    }

private:
    QTemporaryDir root_;
};

struct LimitCase {
    const char* name;
    bool asNobody;
    mode_t folderMode;
    // The output's name in "d", and whether an earlier file is there.
    QString out;
    bool earlier;
    // A record on the meter's port; otherwise a CSV export of "in.dat".
    bool records;
    // Told once each in the standard error.
    std::function<QStringList(const LimitFolder&)> told;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

QStringList Arguments(const LimitCase& c, const LimitFolder& folder, const std::string& port) {
    if (!c.records) return {QStringLiteral("--to-csv"), folder.In(), folder.Out(c.out)};
    return {QStringLiteral("--headless"),
            QStringLiteral("--port"),
            QString::fromStdString(port),
            QStringLiteral("--out"),
            folder.Out(c.out),
            QStringLiteral("--byte-size"),
            QStringLiteral("8"),
            QStringLiteral("--span"),
            QStringLiteral("30m"),
            QStringLiteral("--notes"),
            QString(8000, QLatin1Char('n'))};
}

// The journal's report, then a progress line that counts samples.
bool RecordWentOnAfterTheReport(const QString& told, const LimitFolder& folder) {
    const qsizetype report = told.indexOf(folder.JournalReport());
    static const QRegularExpression samples(QStringLiteral("サンプル [1-9]"));
    return report >= 0 && told.indexOf(samples, report) >= 0;
}

struct Outcome {
    int status;  // -1 when it did not exit normally
    QString told;
};

// Runs the program with the limit; a record is stopped by SIGTERM once it went on after the
// journal's report.
Outcome RunUnderTheLimit(const LimitCase& c, const LimitFolder& folder, const std::string& port) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.State());
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.setReadChannel(QProcess::StandardError);
    QString path = QStringLiteral(RECORDER_PROGRAM_PATH);
    QStringList arguments = Arguments(c, folder, port);
    if (c.asNobody && ::geteuid() == 0) {
        arguments =
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", path} + arguments;
        path = QStringLiteral("setpriv");
    }
    program.start(path, arguments);
    if (!program.waitForStarted()) return {-2, QStringLiteral("not started")};
    QByteArray told;
    if (c.records) {
        const QDeadlineTimer deadline(60'000);
        while (program.state() == QProcess::Running && !deadline.hasExpired() &&
               !RecordWentOnAfterTheReport(QString::fromUtf8(told), folder)) {
            program.waitForReadyRead(1000);
            told += program.readAllStandardError();
        }
        if (program.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    }
    program.waitForFinished(30'000);
    told += program.readAllStandardError();
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(told)};
}

std::string Entries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .join(QLatin1Char(' '))
        .toStdString();
}

class FileSizeLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(FileSizeLimit, IsAWriteFailureThatLeavesTheEarlierFileAsItWas) {
    const LimitCase& c = GetParam();
    LimitFolder folder;
    std::optional<testing_support::MeterSimProcess> meter;
    if (c.records) meter.emplace(std::vector<std::string>{"--wave", "constant:12.34"});
    if (c.earlier) {
        WriteBytes(folder.Out(c.out), kEarlier);
        Own(folder.Out(c.out), 0644, c.asNobody);
    }
    Own(folder.Out(), c.folderMode, c.asNobody);

    const Outcome run = RunUnderTheLimit(c, folder, meter ? meter->PortName() : "");
    EXPECT_EQ(run.status, 1) << run.told.toStdString();
    for (const QString& text : c.told(folder))
        EXPECT_EQ(run.told.count(text), 1) << text.toStdString() << "\n" << run.told.toStdString();
    EXPECT_EQ(Entries(folder.Out()), c.earlier ? c.out.toStdString() : "");
    if (c.earlier) {
        EXPECT_EQ(ReadBytes(folder.Out(c.out)), kEarlier);
    }
    EXPECT_EQ(Entries(folder.State() + QStringLiteral("/record")), "");
}

QStringList SaveFails(const LimitFolder&) {
    return {QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.")};
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileSizeLimit,
    testing::Values(
        LimitCase{"CsvOverAnEarlierFile", true, 0755, "out.csv", true, false, SaveFails},
        LimitCase{"CsvToANewFile", true, 0755, "out.csv", false, false, SaveFails},
        LimitCase{"CsvInPlaceInAReadOnlyFolder", true, 0555, "out.csv", true, false, SaveFails},
        LimitCase{
            "RecordWithItsJournal", false, 0755, "record.dat", true, true,
            [](const LimitFolder& folder) {
                return QStringList{folder.JournalReport(), QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.")};
            }}),
    testing_support::CaseName());

}  // namespace
