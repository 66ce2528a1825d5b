// The new screen and a load ask before they discard entries that were never saved.

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <fstream>

#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/qt_file_bytes.h"

namespace {

using testing_support::RecorderTest;

enum class Action { kNewScreen, kLoad };
enum class Answer { kNone, kCancel, kDiscard, kSave, kSaveThenCancelTheDialog };

struct UnsavedCase {
    const char* name;
    Action action;
    bool unsaved;
    Answer answer;
    bool acts;
};

void PrintTo(const UnsavedCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsavedEntries : public RecorderTest, public ::testing::WithParamInterface<UnsavedCase> {
protected:
    static constexpr const char* kOtherLog = "notes\r\n@\r\n1000, 000.10\r\n$\r\n";

    UnsavedEntries() {
        std::ofstream(TempPath(QStringLiteral("other.dat")).toStdString(), std::ios::binary)
            << kOtherLog;
        answer = QMessageBoxAnswer(GetParam().answer);
        dialogs.exec = [this](QDialog& dialog) {
            const bool save = &dialog == &form1->SaveDialog1();
            if (save && GetParam().answer == Answer::kSaveThenCancelTheDialog) return false;
            static_cast<QFileDialog&>(dialog).selectFile(
                TempPath(save ? QStringLiteral("kept.dat") : QStringLiteral("other.dat")));
            return true;
        };
    }

    static int QMessageBoxAnswer(Answer a) {
        switch (a) {
            case Answer::kCancel:
                return QMessageBox::Cancel;
            case Answer::kDiscard:
                return QMessageBox::Discard;
            default:
                return QMessageBox::Save;
        }
    }

    void Act() {
        if (GetParam().action == Action::kNewScreen)
            form1->NewRecordClick();
        else
            form1->ReadDataClick();
    }

    std::string ActedLog() const { return GetParam().action == Action::kLoad ? kOtherLog : ""; }
};

TEST_P(UnsavedEntries, AskFirstAndCancelKeepsEverything) {
    form1->StartRecordClick();
    TickAfter(500);
    if (!GetParam().unsaved)
        form1->Session().DataStock.SaveToFile(TempPath(QStringLiteral("saved.dat")).toStdString());
    const std::string before = form1->Session().DataStock.Text();
    Act();

    EXPECT_EQ(questions, GetParam().unsaved ? 1 : 0);
    EXPECT_EQ(form1->Session().DataStock.Text(), GetParam().acts ? ActedLog() : before);
    // Cancelled, the record goes on; a new screen ends it, a load leaves it running.
    const bool ended = GetParam().acts && GetParam().action == Action::kNewScreen;
    EXPECT_EQ(form1->Session().Mesure, ended ? "0" : "1");
    const QString kept = TempPath(QStringLiteral("kept.dat"));
    const bool savedFirst = GetParam().answer == Answer::kSave;
    EXPECT_EQ(QFileInfo::exists(kept), savedFirst);
    if (savedFirst) {
        EXPECT_EQ(testing_support::ReadBytes(kept), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, UnsavedEntries,
    ::testing::Values(
        UnsavedCase{"NewScreenCancelled", Action::kNewScreen, true, Answer::kCancel, false},
        UnsavedCase{"NewScreenDiscarding", Action::kNewScreen, true, Answer::kDiscard, true},
        UnsavedCase{"NewScreenSavingFirst", Action::kNewScreen, true, Answer::kSave, true},
        UnsavedCase{"NewScreenSaveDialogCancelled", Action::kNewScreen, true,
                    Answer::kSaveThenCancelTheDialog, false},
        UnsavedCase{"NewScreenNothingUnsaved", Action::kNewScreen, false, Answer::kNone, true},
        UnsavedCase{"LoadCancelled", Action::kLoad, true, Answer::kCancel, false},
        UnsavedCase{"LoadDiscarding", Action::kLoad, true, Answer::kDiscard, true},
        UnsavedCase{"LoadSavingFirst", Action::kLoad, true, Answer::kSave, true},
        UnsavedCase{"LoadSaveDialogCancelled", Action::kLoad, true,
                    Answer::kSaveThenCancelTheDialog, false},
        UnsavedCase{"LoadNothingUnsaved", Action::kLoad, false, Answer::kNone, true}),
    testing_support::CaseName());

}  // namespace
