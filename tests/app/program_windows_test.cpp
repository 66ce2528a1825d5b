// The program's windows as its entry makes them: the settings window is not built until it is
// asked for, a record samples through the line with its settings all the same, and the window
// built later shows the line's settings and the last of what the link told.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>

#include "app/program_windows.h"
#include "session/time_of_day.h"
#include "support/case_name.h"
#include "support/counting_beeper.h"
#include "support/manual_clock.h"
#include "support/patience.h"
#include "support/pty_pair.h"
#include "support/scripted_dialogs.h"

namespace {

bool SettingsWindowBuilt() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm2*>(window) != nullptr) return true;
    }
    return false;
}

TEST(ProgramWindowsTest, TheSettingsWindowIsBuiltOnlyWhenAskedForAndShowsTheLine) {
    testing_support::PtyPair meter;
    // Opened before the port, to see the reply arrive.
    const testing_support::LineEnd port = testing_support::WatchPort(meter.Name());
    app::ErrorReport report;
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    TForm1& form1 = windows.form1;
    form1.Timer1->stop();
    EXPECT_FALSE(SettingsWindowBuilt());

    windows.line.SetPortName(QString::fromStdString(meter.Name()));
    windows.line.SetByteSize(QStringLiteral("8"));
    windows.line.SetQuery(QStringLiteral("READ?"));
    windows.line.SetTerminator(QStringLiteral("Return"));
    form1.StartRecordClick();
    const std::string reply = "DC 012.34 mV \r";
    meter.Send(reply);
    ASSERT_TRUE(port.WaitForArrival(reply.size()));
    form1.Timer1Timer();
    EXPECT_EQ(meter.Read(6), "READ?\r");
    EXPECT_EQ(form1.Session().VoltageValue, " 012.34");
    EXPECT_FALSE(SettingsWindowBuilt());

    form1.SetRsClick();
    TForm2& form2 = windows.Form2();
    EXPECT_TRUE(SettingsWindowBuilt());
    EXPECT_TRUE(form2.isVisible());
    EXPECT_EQ(form2.PortName->text(), QString::fromStdString(meter.Name()));
    EXPECT_EQ(form2.ByteSize->text(), QStringLiteral("8"));
    EXPECT_EQ(form2.BaudRate->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(form2.Send_Mess->text(), QStringLiteral("READ?"));
    EXPECT_EQ(form2.LastCh->currentText(), QStringLiteral("Return"));
    EXPECT_EQ(form2.ERROR_MESS->text(), QString()) << "the open's steps all worked";
    EXPECT_EQ(form2.ReceivedText(), "DC 012.34 mV \r");

    // From now on the window's fields are the settings, and it shows what the link tells.
    form2.ByteSize->setText(QStringLiteral("x"));
    EXPECT_EQ(windows.line.Settings().byteSize, QStringLiteral("x"));
    form1.StartRecordClick();  // the stop closes the port
    form2.Send->click();
    EXPECT_EQ(form2.ERROR_MESS->text(), QStringLiteral("In WriteFile"));
}

// The windows read the clock, beep on the beeper and wait on the dialogs they are handed: the
// tick shows the clock's time of day and its countdown beeps, the save button's dialog and the
// question before unsaved entries are closed away go to the dialogs.
TEST(ProgramWindowsTest, RunOnTheClockTheBeeperAndTheDialogsHandedIn) {
    testing_support::PtyPair meter;
    app::ErrorReport report;
    QStringList reports;
    report.SetPresenter([&](const QString& text) { reports.append(text); });
    testing_support::ManualClock clock{5'000};
    clock.timeOfDay = QTime(12, 34, 56);
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    QStringList ran;
    dialogs.exec = [&](QDialog& dialog) {
        ran.append(dialog.objectName());
        return false;
    };
    int asked = 0;
    dialogs.askDiscardUnsaved = [&] { return ++asked, static_cast<int>(QMessageBox::Cancel); };
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    TForm1& form1 = windows.form1;
    form1.Timer1->stop();
    windows.line.SetPortName(QString::fromStdString(meter.Name()));
    windows.line.SetByteSize(QStringLiteral("8"));

    form1.StartRecordClick();
    EXPECT_EQ(form1.Session().InitTicks, "5000");
    for (int tick = 0; tick < 2; ++tick) {  // a sample, then the countdown to the next
        clock.Advance(500);
        form1.Timer1Timer();
    }
    EXPECT_EQ(form1.NowTime->text(), app::TimeOfDay(QLocale::system()).Text(QTime(12, 34, 57)));
    EXPECT_EQ(beeper.beeps, 1);
    form1.SaveDataClick();
    EXPECT_EQ(ran, QStringList{QStringLiteral("SaveDialog1")});
    form1.show();
    EXPECT_FALSE(form1.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

// The settings window has a dialog's frame, and "SetRS232C" brings it to the front, active,
// from whatever state it was left in. Under a window manager the states are the manager's (see
// the test list: this runs once more under one).
struct LeftCase {
    friend void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    void (*leave)(app::ProgramWindows& windows);
    bool (*left)(app::ProgramWindows& windows);
};

bool InFront(TForm2& form2) {
    return form2.isVisible() && !form2.isMinimized() && form2.windowHandle()->isExposed() &&
           QApplication::activeWindow() == &form2;
}

// A window manager takes a minimised window off the screen; on the offscreen platform the
// state is all there is.
bool Minimised(QWidget& window) {
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return window.isMinimized() && (offscreen || !window.windowHandle()->isExposed());
}

const LeftCase kLeftCases[] = {
    {"Shown", [](app::ProgramWindows&) {},
     [](app::ProgramWindows& w) { return InFront(w.Form2()); }},
    {"Closed", [](app::ProgramWindows& w) { w.Form2().close(); },
     [](app::ProgramWindows& w) { return !w.Form2().isVisible(); }},
    {"Minimised", [](app::ProgramWindows& w) { w.Form2().showMinimized(); },
     [](app::ProgramWindows& w) { return Minimised(w.Form2()); }},
    {"BehindTheMainWindow",
     [](app::ProgramWindows& w) {
         w.form1.raise();
         w.form1.activateWindow();
     },
     [](app::ProgramWindows& w) { return QApplication::activeWindow() == &w.form1; }},
};

class SettingsWindow : public ::testing::TestWithParam<LeftCase> {};

TEST_P(SettingsWindow, ComesToTheFrontOnSetRs232c) {
    app::ErrorReport report;
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ProgramWindows windows(report, clock, beeper, dialogs);
    windows.form1.Timer1->stop();
    windows.form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.form1));
    QTest::mouseClick(windows.form1.SetRs, Qt::LeftButton);
    TForm2& form2 = windows.Form2();
    ASSERT_TRUE(QTest::qWaitFor([&] { return InFront(form2); }, testing_support::kPatienceMs));
    const Qt::WindowFlags flags = form2.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form2.minimumSize(), QSize(532, 348));
    EXPECT_EQ(form2.maximumSize(), QSize(532, 348));

    GetParam().leave(windows);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return GetParam().left(windows); }, testing_support::kPatienceMs));
    QTest::mouseClick(windows.form1.SetRs, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return InFront(form2); }, testing_support::kPatienceMs));
}

INSTANTIATE_TEST_SUITE_P(Left, SettingsWindow, ::testing::ValuesIn(kLeftCases),
                         testing_support::CaseName());

}  // namespace
