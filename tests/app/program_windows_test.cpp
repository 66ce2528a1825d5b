// The program's windows as its entry makes them: the settings window is not built until it is
// asked for, a record samples through the line with its settings all the same, and the window
// built later shows the line's settings and the last of what the link told.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/program_windows.h"
#include "support/pty_pair.h"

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
    app::ProgramWindows windows;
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
    EXPECT_EQ(form1.VoltageValue, " 012.34");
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

}  // namespace
