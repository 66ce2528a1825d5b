#pragma once
// The program's windows on a clock moved by hand, with a beep counter, dialogs the test answers
// and the error report captured.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <memory>

#include "app/chart_display.h"
#include "app/data_file_dialog.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/text_conversion.h"
#include "support/counting_beeper.h"
#include "support/manual_clock.h"
#include "support/port_setup.h"
#include "support/pty_pair.h"
#include "support/scripted_dialogs.h"

namespace testing_support {

class RecorderTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 1'000'000;

    RecorderTest() {
        BuildWindows();
        dialogs.askDiscardUnsaved = [this] { return ++questions, answer; };
        report.SetPresenter([this](const QString& text) { reports.append(text); });
    }

    // The windows as the program builds them, the settings dialog built at once.
    void BuildWindows() {
        windows = std::make_unique<app::ProgramWindows>(report, clock, beeper, dialogs);
        form1 = &windows->form1;
        form2 = &windows->Form2();
        form1->Timer1->stop();  // ticks are driven by hand
    }

    // Points the settings dialog at a pseudo-terminal that accepts a clean open.
    void ConnectMeter() { PointAt(*form2, meter.Name()); }

    // One timer tick, the tick count having moved by ms first.
    void TickAfter(std::uint32_t ms) {
        clock.Advance(ms);
        form1->Timer1Timer();
    }

    void ChooseTimeSpan(int row) { RadioIn(form1->TimeScale, row)->click(); }

    static QRadioButton* RadioIn(QWidget* group, int row) {
        return group->findChild<QRadioButton*>(group->objectName() + QString::number(row));
    }

    // Makes the next file dialog confirm this path.
    void ChooseFileNext(const QString& path) {
        dialogs.exec = [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return true;
        };
    }

    QString TempPath(const QString& name) const { return folder.filePath(name); }

    // Loads a data file holding these bytes through the load button's handler.
    void LoadLog(const std::string& bytes) {
        const QString path = TempPath(QStringLiteral("loaded.dat"));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        ChooseFileNext(path);
        form1->ReadDataClick();
    }

    int CountLines(const std::string& line) const {
        int n = 0;
        for (int i = 0; i < form1->Session().DataStock.Count(); ++i)
            n += form1->Session().DataStock.Strings(i) == line;
        return n;
    }

    QTemporaryDir folder;
    ManualClock clock{kStart};
    CountingBeeper beeper;
    ScriptedDialogs dialogs;
    PtyPair meter;
    app::ErrorReport report;
    std::unique_ptr<app::ProgramWindows> windows;
    TForm1* form1 = nullptr;
    TForm2* form2 = nullptr;
    QStringList reports;
    // How the question about unsaved entries is answered, and how often it was asked.
    int answer = QMessageBox::Discard;
    int questions = 0;
};

}  // namespace testing_support
