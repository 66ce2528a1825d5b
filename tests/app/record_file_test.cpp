// The record and its data files, as one table of scripts: clicks, ticks, file dialogs, another
// program writing a file, and a start that finds journals left by an earlier run. Each script
// is judged by what a replay of the log it leaves draws, the start time every record's header
// tells, the questions asked, what the files hold and what was reported; every dialog and
// question met on the way is checked as it opens.

#include <sys/stat.h>
#include <utime.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/crash_journal.h"
#include "app/program.h"
#include "core/csv_export.h"
#include "core/data_file.h"
#include "core/record_format.h"
#include "core/replay.h"
#include "recorder_fixture.h"
#include "session/time_of_day.h"
#include "support/case_name.h"
#include "support/qt_file_bytes.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

using testing_support::RecorderTest;

enum class Step {
    kOverwriteOff,
    kHalfHour,                        // "30分": every tick samples
    kPress,                           // the record button
    kTick,                            // the meter's reply waits whenever the tick samples
    kWait,                            // 5 s pass
    kSave,                            // 保存 to saved.dat, the type left as the dialog offers it
    kExportCsv,                       // 保存 with the CSV type chosen, to export.csv
    kLoadSaved,                       // 読込 of saved.dat
    kLoadOther,                       // 読込 of other.dat, one record of one sample
    kLoadOtherWhileTicking,           // a tick samples while the open dialog is up
    kLoadWhatTheQuestionSaves,        // 読込 of run2.dat, which the question's save then replaces
    kOtherProgramRewritesSaved,       // other.dat's bytes into saved.dat
    kOtherProgramRewritesSavedAlike,  // saved.dat written again with the bytes it holds
    kNewScreen,
    kClose,
    kTypeSaveName,       // the save dialog shown, "a[1].dat" typed, Enter
    kTypeOpenName,       // the open dialog shown, "b[2].dat" typed, Enter
    kDoubleClickFile,    // the open dialog shown, "b[2].dat" double-clicked
    kLeaveJournal,       // a recorded record of two samples, left by a run that was killed
    kLeaveOtherJournal,  // another, written a minute later
    kLeaveCutJournal,    // a record whose write was cut short: zero bytes, then more
    kStartProgram,       // the start's look for left journals
};

// What a file of the temporary folder holds at the end.
enum class Holds { kNothing, kLogText, kCsv, kOtherLog };

struct FileHolds {
    const char* name;
    Holds holds;
};

struct RecordFileCase {
    const char* name;
    std::vector<Step> steps;
    // Samples per record, as a replay of the log saved and loaded again draws them.
    std::vector<std::size_t> samplesPerRecord;
    // The time of day each such record's header tells, as hours:minutes:seconds.
    std::vector<QTime> startTimes;
    int questions = 0;  // about unsaved entries
    int answer = QMessageBox::Cancel;
    std::vector<FileHolds> files = {};
    bool closed = false;
    std::vector<bool> restoreAnswers = {};  // one per question asked at the start
    int restoreQuestions = 0;
    bool cutReported = false;
};

void PrintTo(const RecordFileCase& c, std::ostream* os) {
    *os << c.name;
}

const QTime kRecordsStart(10, 0, 0);
const QTime kOtherStart(9, 0, 0);
const QTime kLeftStart(8, 0, 0);

QString TimeText(const QTime& time) {
    return app::TimeOfDay(QLocale::system()).Text(time);
}

std::string Header(const QTime& start) {
    return core::RecordHeader({"notes\r\n", "1800", TimeText(start).toStdString(), "10"}, false);
}

std::string OtherLog() {
    return Header(kOtherStart) + "\r\n1000, 000.10\r\n$\r\n";
}

// A record as the window's log held it: its header's lines joined by lone line feeds.
std::string LeftRecord() {
    return Header(kLeftStart) + "\r\n500, 005.00\r\n1000, 005.00\r\n";
}

// Collects the samples of every replayed record.
class ReplayedRecords : public core::ReplayTarget {
public:
    void NextRecord() override { records.emplace_back(); }
    void PlotSample(std::int32_t, const std::string&) override {
        if (records.empty()) records.emplace_back();
        ++records.back();
    }
    std::vector<std::size_t> records;
};

// The start column of each record in the log's CSV, in order.
std::vector<std::string> RecordStarts(const std::string& logText) {
    std::istringstream csv(core::RecordLogCsv(logText, '.'));
    std::string row;
    std::getline(csv, row);
    std::vector<std::string> starts;
    std::string last;
    while (std::getline(csv, row)) {
        const std::string record = row.substr(0, row.find(','));
        if (record.empty() || record == last) continue;
        last = record;
        const std::size_t from = row.find(',') + 1;
        starts.push_back(row.substr(from, row.find(',', from) - from));
    }
    return starts;
}

class RecordFile : public RecorderTest, public ::testing::WithParamInterface<RecordFileCase> {
protected:
    RecordFile() {
        ConnectMeter();
        clock.timeOfDay = kRecordsStart;  // at the tick count kStart
        form1->Timer1Timer();
        WriteBytes(TempPath(QStringLiteral("other.dat")), OtherLog());
        WriteBytes(TempPath(QStringLiteral("b[2].dat")), OtherLog());
        answer = GetParam().answer;
        dialogs.askDiscardUnsaved = [this] {
            ++questions;
            asking_ = true;
            return answer;
        };
        dialogs.exec = [this](QDialog& dialog) {
            const bool accepted = Answer(static_cast<app::DataFileDialog&>(dialog));
            asking_ = false;
            return accepted;
        };
    }

    // Each step runs as a handler does: an error it raises goes to the report.
    void Run(Step step);
    void Act(Step step);
    bool Answer(app::DataFileDialog& dialog);
    bool TypeInto(app::DataFileDialog& dialog, const QString& name);
    bool DoubleClickIn(app::DataFileDialog& dialog, const QString& name);
    void CheckSaveDialogAsItOpens(const app::DataFileDialog& dialog) const;
    void LeaveJournal(const std::string& tag, const std::string& bytes, int minute);
    void StartProgram();
    void CheckLeftJournalsStayWhole() const;

    bool SamplesNext() const {
        using core::StrToInt;
        return form1->Session().Mesure == "1" && StrToInt(form1->Session().Interval) <= 0 &&
               StrToInt(form1->Session().PastTime) <= StrToInt(form1->Session().TimeFull);
    }

    QString JournalFolder() const { return TempPath(QStringLiteral("state")); }

    // The next dialog's work: the file it confirms, how, and what else happens meanwhile.
    enum class Dialog { kSelect, kType, kDoubleClick };
    Dialog how_ = Dialog::kSelect;
    QString saveName_;
    QString openName_;
    bool csvNext_ = false;
    bool tickInDialog_ = false;
    bool asking_ = false;  // a save dialog now is the question's
    bool closed_ = false;

    std::map<std::string, std::string> leftJournals_;  // bytes by path
    std::optional<app::CrashJournal> journal_;
    std::vector<QString> restoreQuestions_;
};

void RecordFile::Run(Step step) {
    app::RunGuarded(report, [&] { Act(step); });
}

void RecordFile::Act(Step step) {
    saveName_ = QStringLiteral("run2.dat");
    openName_ = QStringLiteral("other.dat");
    switch (step) {
        case Step::kOverwriteOff:
            return form1->OverWrite->click();
        case Step::kHalfHour:
            return ChooseTimeSpan(0);
        case Step::kPress:
            return form1->StartRecordClick();
        case Step::kTick:
            if (SamplesNext()) meter.Send("AB 000.51CDEF\r");
            return TickAfter(500);
        case Step::kWait:
            return clock.Advance(5'000);
        case Step::kSave:
            saveName_ = QStringLiteral("saved.dat");
            return form1->SaveDataClick();
        case Step::kExportCsv:
            saveName_ = QStringLiteral("export.csv");
            csvNext_ = true;
            return form1->SaveDataClick();
        case Step::kLoadSaved:
            openName_ = QStringLiteral("saved.dat");
            return form1->ReadDataClick();
        case Step::kLoadOther:
            return form1->ReadDataClick();
        case Step::kLoadOtherWhileTicking:
            tickInDialog_ = true;
            return form1->ReadDataClick();
        case Step::kLoadWhatTheQuestionSaves:
            WriteBytes(TempPath(saveName_), OtherLog());
            openName_ = saveName_;
            return form1->ReadDataClick();
        case Step::kOtherProgramRewritesSaved:
            return WriteBytes(TempPath(QStringLiteral("saved.dat")), OtherLog());
        case Step::kOtherProgramRewritesSavedAlike: {
            const QString saved = TempPath(QStringLiteral("saved.dat"));
            return WriteBytes(saved, ReadBytes(saved));
        }
        case Step::kNewScreen:
            return form1->NewRecordClick();
        case Step::kClose:
            closed_ = form1->close();
            return;
        case Step::kTypeSaveName:
            how_ = Dialog::kType;
            saveName_ = QStringLiteral("a[1].dat");
            return form1->SaveDataClick();
        case Step::kTypeOpenName:
            how_ = Dialog::kType;
            openName_ = QStringLiteral("b[2].dat");
            return form1->ReadDataClick();
        case Step::kDoubleClickFile:
            how_ = Dialog::kDoubleClick;
            openName_ = QStringLiteral("b[2].dat");
            return form1->ReadDataClick();
        case Step::kLeaveJournal:
            return LeaveJournal("a", LeftRecord(), 1);
        case Step::kLeaveOtherJournal:
            return LeaveJournal("b", OtherLog(), 2);
        case Step::kLeaveCutJournal:
            return LeaveJournal("c", LeftRecord() + std::string(3, '\0') + "1500, 005.00\r\n", 3);
        case Step::kStartProgram:
            return StartProgram();
    }
}

bool RecordFile::Answer(app::DataFileDialog& dialog) {
    const bool save = &dialog == &form1->SaveDialog1();
    if (save) CheckSaveDialogAsItOpens(dialog);
    if (save && std::exchange(csvNext_, false)) {
        const QString csv = dialog.nameFilters().back();
        dialog.selectNameFilter(csv);
        emit dialog.filterSelected(csv);
    }
    if (!save && std::exchange(tickInDialog_, false)) Run(Step::kTick);
    const QString name = save ? saveName_ : openName_;
    switch (std::exchange(how_, Dialog::kSelect)) {
        case Dialog::kType:
            return TypeInto(dialog, name);
        case Dialog::kDoubleClick:
            return DoubleClickIn(dialog, name);
        case Dialog::kSelect:
            break;
    }
    dialog.selectFile(TempPath(name));
    return true;
}

// A save dialog opens on a data file type, never on CSV, and the question's offers no CSV.
void RecordFile::CheckSaveDialogAsItOpens(const app::DataFileDialog& dialog) const {
    EXPECT_FALSE(dialog.selectedNameFilter().startsWith(QStringLiteral("CSV")));
    EXPECT_FALSE(dialog.selectedFiles().value(0).endsWith(QStringLiteral(".csv")))
        << dialog.selectedFiles().value(0).toStdString();
    if (asking_) {
        for (const QString& type : dialog.nameFilters())
            EXPECT_FALSE(type.startsWith(QStringLiteral("CSV"))) << type.toStdString();
    }
}

// Shows the dialog in the folder and waits until it lists name.
QModelIndex ShowListing(app::DataFileDialog& dialog, const QString& folder, const QString& name) {
    dialog.setDirectory(folder);
    dialog.open();
    QApplication::setActiveWindow(&dialog);
    const auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex shown = model->index(folder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(shown) > 1; }));
    return model->index(QDir(folder).filePath(name));
}

// Whether the dialog closed accepted; one still open is cancelled.
bool Outcome(app::DataFileDialog& dialog) {
    const bool accepted = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    if (dialog.isVisible()) dialog.reject();
    return accepted;
}

bool RecordFile::TypeInto(app::DataFileDialog& dialog, const QString& name) {
    ShowListing(dialog, folder.path(), name);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, name);
    // The first Enter may only take a completion.
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog.isVisible()) QTest::keyClick(edit, Qt::Key_Return);
    return Outcome(dialog);
}

bool RecordFile::DoubleClickIn(app::DataFileDialog& dialog, const QString& name) {
    const QModelIndex file = ShowListing(dialog, folder.path(), name);
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    const QModelIndex row = list->model() == file.model()
                                ? file
                                : list->model()->index(file.row(), 0, list->rootIndex());
    list->scrollTo(row);
    const QPoint at = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return Outcome(dialog);
}

void RecordFile::LeaveJournal(const std::string& tag, const std::string& bytes, int minute) {
    ASSERT_TRUE(QDir().mkpath(JournalFolder()));
    const QString path = JournalFolder() + QStringLiteral("/journal-%1.dat").arg(tag.c_str());
    WriteBytes(path, bytes);
    const QDateTime written(QDate(2026, 12, 24), QTime(23, minute, 0));
    const utimbuf times{written.toSecsSinceEpoch(), written.toSecsSinceEpoch()};
    ASSERT_EQ(::utime(path.toLocal8Bit().constData(), &times), 0);
    leftJournals_[path.toStdString()] = bytes;
}

// Each question tells its journal's time and size, so that no two are alike.
void RecordFile::StartProgram() {
    journal_.emplace(report, form1->Session().DataStock, JournalFolder().toStdString());
    std::vector<bool> answers = GetParam().restoreAnswers;
    dialogs.askRestore = [this, answers](QWidget*, const QString& question) {
        restoreQuestions_.push_back(question);
        return restoreQuestions_.size() <= answers.size() && answers[restoreQuestions_.size() - 1];
    };
    app::RestoreLeftRecord(report, dialogs, *journal_, *form1);
    std::set<QString> told;
    for (const auto& [path, bytes] : leftJournals_) {
        const QDateTime written = QFileInfo(QString::fromStdString(path)).lastModified();
        for (const QString& question : restoreQuestions_) {
            if (question.contains(written.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))) &&
                question.contains(QString::number(bytes.size())))
                told.insert(question);
        }
    }
    EXPECT_EQ(told.size(), restoreQuestions_.size());
    EXPECT_EQ(std::set<QString>(restoreQuestions_.begin(), restoreQuestions_.end()).size(),
              restoreQuestions_.size());
}

// Whatever became of a left journal, its bytes as it was left stay in a file of the folder.
void RecordFile::CheckLeftJournalsStayWhole() const {
    std::set<std::string> onDisk;
    for (const QString& name : QDir(JournalFolder()).entryList(QDir::Files | QDir::Hidden))
        onDisk.insert(ReadBytes(JournalFolder() + QLatin1Char('/') + name));
    for (const auto& [path, bytes] : leftJournals_)
        EXPECT_TRUE(onDisk.contains(bytes)) << path;
}

TEST_P(RecordFile, KeepsRecordsTrueAndFilesWhole) {
    const RecordFileCase& c = GetParam();
    const core::Canvas empty = form1->Session().Chart();
    for (const Step step : c.steps)
        Run(step);

    core::RecordLog reloaded;
    const QString final = TempPath(QStringLiteral("final.dat"));
    core::WriteDataFile(final.toStdString(), form1->Session().DataStock.Text());
    reloaded.LoadFromFile(final.toStdString());
    ReplayedRecords replayed;
    core::ReplayLines(reloaded, replayed);
    EXPECT_EQ(replayed.records, c.samplesPerRecord) << form1->Session().DataStock.Text();
    std::vector<std::string> starts;
    for (const QTime& time : c.startTimes)
        starts.push_back(TimeText(time).toStdString());
    EXPECT_EQ(RecordStarts(reloaded.Text()), starts);

    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(closed_, c.closed);
    for (const FileHolds& file : c.files) {
        const QString path = TempPath(QString::fromUtf8(file.name));
        const std::string bytes = ReadBytes(path);
        switch (file.holds) {
            case Holds::kNothing:
                EXPECT_FALSE(QFileInfo::exists(path)) << file.name;
                break;
            case Holds::kLogText:
                EXPECT_TRUE(bytes.starts_with("X axsis:10^-3 sec.\r\n")) << file.name << bytes;
                break;
            case Holds::kCsv:
                EXPECT_TRUE(bytes.starts_with("record,start,")) << file.name << bytes;
                break;
            case Holds::kOtherLog:
                EXPECT_EQ(bytes, OtherLog()) << file.name;
                break;
        }
    }

    if (journal_) {
        EXPECT_EQ(static_cast<int>(restoreQuestions_.size()), c.restoreQuestions);
        CheckLeftJournalsStayWhole();
        const std::size_t bytes = core::Canvas::kWidth * core::Canvas::kHeight * 4;
        EXPECT_EQ(std::memcmp(form1->Session().Chart().Bits(), empty.Bits(), bytes) != 0,
                  form1->Session().DataStock.Modified())
            << "a restored record is on the chart";
        journal_->Journal().Flush();
        if (form1->Session().DataStock.Modified()) {
            EXPECT_EQ(ReadBytes(QString::fromStdString(journal_->Journal().Path())),
                      form1->Session().DataStock.Text());
        }
    }
    const auto isCut = [](const QString& report) {
        return report.contains(QStringLiteral(" は NUL 文字の前の "));
    };
    // Reports are shown once the handler has returned.
    QCoreApplication::processEvents();
    if (c.cutReported) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::any_of(reports.begin(), reports.end(), isCut); }));
    }
    std::vector<std::string> cutReports;
    for (const QString& report : reports)
        if (isCut(report)) cutReports.push_back(report.toStdString());
    EXPECT_EQ(cutReports.size(), c.cutReported ? 1u : 0u) << reports.join('\n').toStdString();
    // The report names the file that keeps the journal whole.
    const std::string prefix = "ﾌｧｲﾙ ";
    for (const std::string& report : cutReports) {
        const std::string path =
            report.substr(prefix.size(), report.find(" は NUL") - prefix.size());
        EXPECT_EQ(
            report,
            app::ReportText(QString::fromStdString(core::CutLoadMessage(path, LeftRecord().size())))
                .toStdString());
        EXPECT_EQ(ReadBytes(QString::fromStdString(path)), leftJournals_.rbegin()->second)
            << report;
    }
}

using S = Step;
using H = Holds;
constexpr int kSaveAnswer = QMessageBox::Save;
constexpr int kDiscard = QMessageBox::Discard;

const RecordFileCase kCases[] = {
    // A load while recording: the record goes on under a header that tells its own start.
    {"LoadWhileRecordingKeepsTheStartTime",
     {S::kHalfHour, S::kPress, S::kTick, S::kWait, S::kTick, S::kLoadOther, S::kWait, S::kTick,
      S::kTick},
     {1, 2},
     {kOtherStart, kRecordsStart},
     1,
     kDiscard},
    {"LoadWhilePausedKeepsTheStartTime",
     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kWait, S::kTick, S::kPress, S::kWait,
      S::kLoadOther, S::kPress, S::kTick, S::kTick},
     {1, 2},
     {kOtherStart, kRecordsStart},
     1,
     kDiscard},
    // Samples taken while the open dialog is up are asked about.
    {"SampleTakenWhileTheOpenDialogIsUpIsAskedAbout",
     {S::kHalfHour, S::kPress, S::kTick, S::kSave, S::kLoadOtherWhileTicking},
     {2},
     {kRecordsStart},
     1},
    // A save to the chosen file leaves the record as it is, going on in the same entries.
    {"LoadOfTheFileTheQuestionSavedToKeepsTheRecord",
     {S::kHalfHour, S::kPress, S::kTick, S::kLoadWhatTheQuestionSaves, S::kTick},
     {2},
     {kRecordsStart},
     1,
     kSaveAnswer,
     {{"run2.dat", H::kLogText}}},
    {"NothingUnsavedAsksNothing",
     {S::kHalfHour, S::kPress, S::kTick, S::kPress, S::kSave, S::kLoadOther},
     {1},
     {kOtherStart},
     0},
    {"AFailedLoadAsksNothingAndKeepsTheRecord",
     {S::kHalfHour, S::kPress, S::kTick, S::kLoadSaved},
     {1},
     {kRecordsStart},
     0},
    // The same entries only when the file still holds what was saved.
    {"FileRewrittenByAnotherProgramIsNotTheSameEntries",
     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress, S::kSave,
      S::kOtherProgramRewritesSaved, S::kLoadSaved, S::kPress, S::kTick, S::kTick},
     {1, 2},
     {kOtherStart, kRecordsStart}},
    {"FileWrittenAgainAlikeIsTheSameEntries",
     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress, S::kSave,
      S::kOtherProgramRewritesSavedAlike, S::kLoadSaved, S::kPress, S::kTick, S::kTick},
     {4},
     {kRecordsStart}},
    // After a CSV export every question's save writes the log, and the action goes on.
    {"CloseAfterACsvExportSavesTheLog",
     {S::kHalfHour, S::kPress, S::kTick, S::kExportCsv, S::kClose},
     {1},
     {kRecordsStart},
     1,
     kSaveAnswer,
     {{"export.csv", H::kCsv}, {"run2.dat", H::kLogText}},
     true},
    {"NewScreenAfterACsvExportSavesTheLog",
     {S::kHalfHour, S::kPress, S::kTick, S::kExportCsv, S::kNewScreen},
     {},
     {},
     1,
     kSaveAnswer,
     {{"run2.dat", H::kLogText}}},
    {"LoadAfterACsvExportSavesTheLog",
     {S::kHalfHour, S::kPress, S::kTick, S::kPress, S::kExportCsv, S::kLoadOther},
     {1},
     {kOtherStart},
     1,
     kSaveAnswer,
     {{"run2.dat", H::kLogText}}},
    {"SaveAfterACsvExportOpensOnTheDataFileType",
     {S::kHalfHour, S::kPress, S::kTick, S::kExportCsv, S::kSave},
     {1},
     {kRecordsStart},
     0,
     QMessageBox::Cancel,
     {{"export.csv", H::kCsv}, {"saved.dat", H::kLogText}}},
    // "[" is a character of a name.
    {"NameWithABracketIsSavedAsTyped",
     {S::kHalfHour, S::kPress, S::kTick, S::kTypeSaveName},
     {1},
     {kRecordsStart},
     0,
     QMessageBox::Cancel,
     {{"a[1].dat", H::kLogText}}},
    {"NameWithABracketIsOpenedAsTyped", {S::kTypeOpenName}, {1}, {kOtherStart}},
    {"NameWithABracketIsOpenedByDoubleClick", {S::kDoubleClickFile}, {1}, {kOtherStart}},
    // A restored record is on the chart; several left journals are told apart.
    {"RestoredRecordIsDrawn",
     {S::kLeaveJournal, S::kStartProgram},
     {2},
     {kLeftStart},
     0,
     QMessageBox::Cancel,
     {},
     false,
     {true},
     1},
    {"EachLeftJournalIsToldByItsTimeAndSize",
     {S::kLeaveJournal, S::kLeaveOtherJournal, S::kStartProgram},
     {},
     {},
     0,
     QMessageBox::Cancel,
     {},
     false,
     {false, false},
     2},
    {"JournalCutAtAZeroByteIsReportedAndKeptWhole",
     {S::kLeaveCutJournal, S::kStartProgram},
     {2},
     {kLeftStart},
     0,
     QMessageBox::Cancel,
     {},
     false,
     {true},
     1,
     true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, RecordFile, ::testing::ValuesIn(kCases),
                         testing_support::CaseName());

}  // namespace
