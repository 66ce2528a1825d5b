// The settings window's meter choice: where its controls sit, what each row fills in, how
// Recieve_Mess shows a reply per profile, the acquisition tool's driver and its absence, and the
// choice kept in the settings file across a restart (a folder of the test run, see main.cpp).

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/set_rs.h"
#include "session/sigrok_command.h"
#include "support/case_name.h"
#include "support/counting_beeper.h"
#include "support/empty_path.h"
#include "support/manual_clock.h"
#include "support/patience.h"
#include "support/port_setup.h"
#include "support/pty_pair.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CaseName;

QSettings SettingsFile() {
    return QSettings(QStringLiteral("record"), QStringLiteral("record"));
}

class MeterChoiceTest : public ::testing::Test {
protected:
    MeterChoiceTest() { SettingsFile().clear(); }
    ~MeterChoiceTest() override { SettingsFile().clear(); }

    // As the user picks a row from the list.
    static void Choose(TForm2& window, const QString& caption) {
        window.Meter->setCurrentIndex(window.Meter->findText(caption));
        window.MeterChange();
    }

    static QStringList SerialFields(const TForm2& window) {
        return {window.BaudRate->currentText(), window.ByteSize->text(),
                window.Parity->currentText(),   window.StopBits->currentText(),
                window.Send_Mess->text(),       window.LastCh->currentText()};
    }

    static QStringList LineSettings(const app::PortSetup& line) {
        const app::PortSettings& s = line.Settings();
        return {s.baudRate, s.byteSize, s.parity, s.stopBits, s.query, s.terminator};
    }

    // The program's windows as its start makes them, on the settings file.
    std::unique_ptr<app::ProgramWindows> StartProgram() {
        auto windows = std::make_unique<app::ProgramWindows>(report, clock, beeper, dialogs);
        windows->form1.Timer1->stop();
        return windows;
    }

    app::ErrorReport report;
    testing_support::ManualClock clock;
    testing_support::CountingBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::PortSetup line;
    TForm2 form{report, line};
};

// --- the controls ---

struct PlaceCase {
    const char* name;
    QRect geometry;  // within MeterFields
    QString text;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Within MeterFields, but for the driver's, within SigrokFields below 受信メッセージ.
const std::vector<PlaceCase> kPlaces{
    {"L_Meter", {0, 0, 48, 12}, "メーター"},
    {"Meter", {64, 0, 97, 20}, "標準"},
    {"L_Host", {0, 24, 36, 12}, "ホスト"},
    {"Host", {64, 24, 121, 20}, ""},
    {"L_TcpPort", {0, 48, 60, 12}, "ポート番号"},
    {"TcpPort", {64, 48, 41, 20}, "5025"},
    {"L_SigrokDriver", {0, 0, 88, 12}, "sigrok ドライバ"},
    {"SigrokDriver", {104, 0, 97, 20}, ""},
};

class MeterPlaceTest : public MeterChoiceTest, public ::testing::WithParamInterface<PlaceCase> {};

QString TextOf(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    return QStringLiteral("<no text>");
}

// Each box lies over the panel's free room: no control of the panel lies under any of its own.
TEST_P(MeterPlaceTest, SitsInTheFreeRoomWithItsText) {
    const PlaceCase& c = GetParam();
    const auto* control = form.findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), c.geometry);
    EXPECT_EQ(TextOf(control), c.text);
    const QRect onPanel(control->mapTo(&form, QPoint(0, 0)) - form.Panel1->pos(), control->size());
    EXPECT_TRUE(QRect(QPoint(4, 0), form.size()).contains(onPanel));
    for (const QWidget* other :
         form.Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(onPanel.intersects(other->geometry())) << other->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Controls, MeterPlaceTest, ::testing::ValuesIn(kPlaces), CaseName());

TEST_F(MeterChoiceTest, TheBoxLiesBelowTheTerminatorOnThePanel) {
    EXPECT_EQ(form.MeterFields->geometry().translated(-form.Panel1->pos()),
              QRect(16, 256, 185, 68));
    EXPECT_FALSE(form.Meter->isEditable());
    QStringList rows;
    for (int i = 0; i < form.Meter->count(); ++i)
        rows << form.Meter->itemText(i);
    EXPECT_EQ(rows,
              QStringList({"標準", "SCPI", "SCPI (LAN)", "FS9721", "FS9922", "ES51922", "sigrok"}));
}

TEST_F(MeterChoiceTest, TheDriversBoxLiesBelowTheReceivedMessageOnThePanel) {
    EXPECT_EQ(form.SigrokFields->geometry().translated(-form.Panel1->pos()),
              QRect(232, 120, 201, 20));
}

TEST_F(MeterChoiceTest, TabOrderGoesOnFromTheTerminatorToTheMeter) {
    QStringList order;
    for (QWidget* w = form.LastCh; order.size() < 5; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && !qobject_cast<QComboBox*>(w->parentWidget()))
            order << w->objectName();
    EXPECT_EQ(order, QStringList({"LastCh", "Meter", "Host", "TcpPort", "SigrokDriver"}));
}

// --- a row chosen ---

struct RowCase {
    const char* name;
    QString caption;
    QString profile;
    bool lan;
    // From a fresh window: baud rate, byte size, parity, stop bits, query, terminator.
    QStringList serial;
    bool ownLine;  // the profile's serial settings replace whatever the fields held
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the chips need serial settings of their own, and the standard meter takes the window's
// initial ones back; a meter that is asked takes its query, and one that streams keeps the query
// field as it was, unsent.
const std::vector<RowCase> kRows{
    {"Standard", "標準", "standard", false, {"1200", "7", "0", "2", "D", "None"}, true},
    {"Scpi", "SCPI", "scpi", false, {"1200", "7", "0", "2", "MEAS:VOLT:DC?", "NewLine"}, false},
    {"ScpiLan",
     "SCPI (LAN)",
     "scpi-lan",
     true,
     {"1200", "7", "0", "2", "MEAS:VOLT:DC?", "NewLine"},
     false},
    {"Fs9721", "FS9721", "fs9721", false, {"2400", "8", "0", "0", "D", "None"}, true},
    {"Fs9922", "FS9922", "fs9922", false, {"2400", "8", "0", "0", "D", "None"}, true},
    {"Es51922", "ES51922", "es51922", false, {"19200", "7", "1", "0", "D", "None"}, true},
    {"Sigrok", "sigrok", "sigrok", false, {"1200", "7", "0", "2", "D", "None"}, false},
};

class MeterRowTest : public MeterChoiceTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MeterRowTest, FillsWhatItsProfileNeedsIntoTheFieldsAndTheLine) {
    const RowCase& c = GetParam();
    Choose(form, c.caption);
    EXPECT_EQ(SerialFields(form), c.serial);
    EXPECT_EQ(LineSettings(form.Line()), c.serial);
    EXPECT_EQ(form.Line().Settings().meter, c.profile);
    EXPECT_EQ(form.Line().Settings().lan, c.lan);
}

// From fields the user had changed, after each other row.
TEST_P(MeterRowTest, TheFieldsShowTheLineWhicheverRowCameBefore) {
    const RowCase& c = GetParam();
    for (const RowCase& before : kRows) {
        Choose(form, before.caption);
        form.ByteSize->setText(QStringLiteral("5"));
        form.Send_Mess->setText(QStringLiteral("typed"));
        Choose(form, c.caption);
        EXPECT_EQ(SerialFields(form), LineSettings(form.Line())) << "after " << before.name;
        if (c.ownLine) {
            EXPECT_EQ(SerialFields(form).mid(0, 4), c.serial.mid(0, 4)) << "after " << before.name;
        }
    }
}

TEST_P(MeterRowTest, EnablesTheHostAndPortForTheLanOnly) {
    Choose(form, GetParam().caption);
    for (const QWidget* control :
         {static_cast<QWidget*>(form.L_Host), static_cast<QWidget*>(form.Host),
          static_cast<QWidget*>(form.L_TcpPort), static_cast<QWidget*>(form.TcpPort)})
        EXPECT_EQ(control->isEnabled(), GetParam().lan) << control->objectName().toStdString();
}

TEST_P(MeterRowTest, EnablesTheDriverForTheAcquisitionToolOnly) {
    Choose(form, GetParam().caption);
    const bool sigrok = GetParam().profile == QStringLiteral("sigrok");
    EXPECT_EQ(form.L_SigrokDriver->isEnabled(), sigrok);
    EXPECT_EQ(form.SigrokDriver->isEnabled(), sigrok);
}

// With no tool on the PATH, the sigrok row tells so before anything is opened; the others, and
// the sigrok row with the tool there, leave ERROR_MESS as it was.
TEST_P(MeterRowTest, TellsAMissingToolAsSoonAsItsRowIsChosen) {
    const bool sigrok = GetParam().profile == QStringLiteral("sigrok");
    {
        const testing_support::EmptyPath nothingFound;
        Choose(form, GetParam().caption);
        EXPECT_EQ(form.ERROR_MESS->text(),
                  sigrok ? app::MissingProgramText("sigrok-cli") : QStringLiteral("ERROR_MESS"));
    }
    form.ERROR_MESS->setText(QStringLiteral("ERROR_MESS"));
    Choose(form, GetParam().caption);
    EXPECT_EQ(form.ERROR_MESS->text(), QStringLiteral("ERROR_MESS"));
}

TEST_P(MeterRowTest, LeavesTheFieldsToTheUserAfterwards) {
    Choose(form, GetParam().caption);
    form.BaudRate->setCurrentText(QStringLiteral("4800"));
    form.ByteSize->setText(QStringLiteral("8"));
    form.Send_Mess->setText(QStringLiteral("READ?"));
    EXPECT_EQ(form.Line().Settings().baudRate, QStringLiteral("4800"));
    EXPECT_EQ(form.Line().Settings().byteSize, QStringLiteral("8"));
    EXPECT_EQ(form.Line().Settings().query, QStringLiteral("READ?"));
    EXPECT_EQ(form.Line().Settings().meter, GetParam().profile);
}

INSTANTIATE_TEST_SUITE_P(Rows, MeterRowTest, ::testing::ValuesIn(kRows), CaseName());

// --- the acquisition tool's driver and connection ---

TEST_F(MeterChoiceTest, TheDriverTypedGoesToTheLineAsTyped) {
    Choose(form, QStringLiteral("sigrok"));
    QTest::keyClicks(form.SigrokDriver, QStringLiteral("uni-t-ut61e-ser"));
    EXPECT_EQ(form.Line().Settings().sigrokDriver, QStringLiteral("uni-t-ut61e-ser"));
    form.SigrokDriver->setText(QStringLiteral("demo:analog_channels=1"));
    EXPECT_EQ(form.Line().Settings().sigrokDriver, QStringLiteral("demo:analog_channels=1"));
}

struct ConnectionCase {
    const char* name;
    QString port;        // in the Port field when the sigrok row is chosen
    QString connection;  // the driver's connection the tool is given; empty for none
};

void PrintTo(const ConnectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SigrokConnectionTest : public MeterChoiceTest,
                             public ::testing::WithParamInterface<ConnectionCase> {};

// The field's initial COM1 names no device here: the sigrok row empties it, for a driver that
// needs no connection; a port the user typed is the connection.
TEST_P(SigrokConnectionTest, TheSigrokRowTakesTheTypedPortAsTheConnection) {
    const ConnectionCase& c = GetParam();
    form.PortName->setText(c.port);
    Choose(form, QStringLiteral("sigrok"));
    form.SigrokDriver->setText(QStringLiteral("demo"));
    EXPECT_EQ(form.PortName->text(), form.Line().Settings().portName);
    const QString driver = QStringLiteral("demo") + c.connection;
    EXPECT_EQ(app::SigrokArguments(form.Line().Settings()).mid(0, 2),
              QStringList({QStringLiteral("--driver"), driver}));
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SigrokConnectionTest,
    ::testing::Values(ConnectionCase{"TheInitialPort", "COM1", ""},
                      ConnectionCase{"EmptiedByTheUser", "", ""},
                      ConnectionCase{"TypedByName", "ttyUSB0", ":conn=/dev/ttyUSB0"},
                      ConnectionCase{"TypedByPath", "/dev/ttyACM1", ":conn=/dev/ttyACM1"}),
    CaseName());

TEST_F(MeterChoiceTest, TheStandardRowIsWhereTheWindowStartsAndLeavesEverythingAsItWas) {
    app::PortSetup freshLine;
    const TForm2 fresh{report, freshLine};
    EXPECT_EQ(fresh.Meter->currentText(), QStringLiteral("標準"));
    EXPECT_FALSE(fresh.Host->isEnabled());
    Choose(form, QStringLiteral("FS9721"));
    Choose(form, QStringLiteral("標準"));
    EXPECT_EQ(SerialFields(form), SerialFields(fresh));
    EXPECT_EQ(form.PortName->text(), fresh.PortName->text());
    EXPECT_EQ(form.Recieve_Mess->text(), QStringLiteral("0"));
}

TEST_F(MeterChoiceTest, ARowPickedWithTheKeyboardIsChosen) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testing_support::kPatienceMs));
    form.Meter->setFocus();
    QTest::keyClick(form.Meter, Qt::Key_Down);
    EXPECT_EQ(form.Meter->currentText(), QStringLiteral("SCPI"));
    EXPECT_EQ(form.Send_Mess->text(), QStringLiteral("MEAS:VOLT:DC?"));
    EXPECT_EQ(form.Line().Settings().meter, QStringLiteral("scpi"));
}

// --- what Recieve_Mess shows ---

struct ShownCase {
    const char* name;
    QString caption;
    std::string sent;
    QString shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<ShownCase> kShown{
    {"StandardAsTheBytesCame", "標準",
     "DC \xB5"
     "12.34 mV \r",
     "DC \u00B5"
     "12.34 mV \r"},
    {"ScpiAsText", "SCPI", "+1.23456789E-03\n", "+1.23456789E-03\n"},
    {"Fs9721InHex", "FS9721", "\x17\x2D\x3F\x4B\x5E\x6A\x7F\x84\x97\xA0\xB0\xC4\xD8\xE0",
     "17 2D 3F 4B 5E 6A 7F 84 97 A0 B0 C4 D8 E0"},
    {"Fs9922InHexWithItsZeroBytes", "FS9922", std::string("+0123 1\0\0\x80\0\0\r\n", 14),
     "2B 30 31 32 33 20 31 00 00 80 00 00 0D 0A"},
    {"Es51922InHex", "ES51922", "023456;00000\r\n", "30 32 33 34 35 36 3B 30 30 30 30 30 0D 0A"},
};

class ShownReplyTest : public MeterChoiceTest, public ::testing::WithParamInterface<ShownCase> {};

// A pseudo-terminal carries 8 data bits and no parity, whatever the row filled in.
TEST_P(ShownReplyTest, RecieveMessShowsTheLastReadAsItsProfileReadsIt) {
    const ShownCase& c = GetParam();
    testing_support::PtyPair meter;
    const testing_support::LineEnd port = testing_support::WatchPort(meter.Name());
    Choose(form, c.caption);
    testing_support::PointAt(form, meter.Name());
    form.Parity->setCurrentText(QStringLiteral("0"));
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), QString());
    meter.Send(c.sent);
    ASSERT_TRUE(port.WaitForArrival(c.sent.size()));
    form.ReadReply();
    EXPECT_EQ(form.Recieve_Mess->text(), c.shown);
    EXPECT_EQ(form.Recieve_Mess->cursorPosition(), 0) << "shown from its start";
    form.CloseComm();
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShownReplyTest, ::testing::ValuesIn(kShown), CaseName());

// --- the settings file ---

TEST_F(MeterChoiceTest, TheChoiceSurvivesARestart) {
    auto windows = StartProgram();
    TForm2& before = windows->Form2();
    Choose(before, QStringLiteral("SCPI (LAN)"));
    before.Host->clear();
    QTest::keyClicks(before.Host, QStringLiteral("192.168.0.5"));
    before.TcpPort->clear();
    QTest::keyClicks(before.TcpPort, QStringLiteral("5026"));

    windows.reset();
    windows = StartProgram();
    const app::PortSettings& started = windows->line.Settings();
    EXPECT_EQ(started.meter, QStringLiteral("scpi-lan"));
    EXPECT_TRUE(started.lan);
    EXPECT_EQ(started.host, QStringLiteral("192.168.0.5"));
    EXPECT_EQ(started.tcpPort, QStringLiteral("5026"));
    EXPECT_EQ(LineSettings(windows->line), kRows[2].serial);
    const TForm2& after = windows->Form2();
    EXPECT_EQ(after.Meter->currentText(), QStringLiteral("SCPI (LAN)"));
    EXPECT_EQ(after.Host->text(), QStringLiteral("192.168.0.5"));
    EXPECT_EQ(after.TcpPort->text(), QStringLiteral("5026"));
    EXPECT_TRUE(after.Host->isEnabled());
}

TEST_F(MeterChoiceTest, TheSigrokDriverSurvivesARestart) {
    auto windows = StartProgram();
    Choose(windows->Form2(), QStringLiteral("sigrok"));
    QTest::keyClicks(windows->Form2().SigrokDriver,
                     QStringLiteral("demo:analog_channels=1:logic_channels=0"));

    windows.reset();
    windows = StartProgram();
    EXPECT_EQ(windows->line.Settings().meter, QStringLiteral("sigrok"));
    EXPECT_EQ(windows->line.Settings().sigrokDriver,
              QStringLiteral("demo:analog_channels=1:logic_channels=0"));
    EXPECT_EQ(windows->line.Settings().portName, QString());
    const TForm2& after = windows->Form2();
    EXPECT_EQ(after.Meter->currentText(), QStringLiteral("sigrok"));
    EXPECT_EQ(after.SigrokDriver->text(),
              QStringLiteral("demo:analog_channels=1:logic_channels=0"));
    EXPECT_TRUE(after.SigrokDriver->isEnabled());
    EXPECT_EQ(after.PortName->text(), QString());
}

// A window built on a kept sigrok choice tells a missing tool from the start.
TEST_F(MeterChoiceTest, AKeptSigrokChoiceTellsAMissingToolAtTheStart) {
    SettingsFile().setValue("meter/profile", "sigrok");
    const testing_support::EmptyPath nothingFound;
    const auto windows = StartProgram();
    EXPECT_EQ(windows->Form2().ERROR_MESS->text(), app::MissingProgramText("sigrok-cli"));
    EXPECT_EQ(windows->Form2().ERROR_MESS->cursorPosition(), 0);  // its start shows
}

TEST_F(MeterChoiceTest, TheSettingsFileHoldsTheChoiceAloneAndOnlyOnceTheUserMadeOne) {
    const auto windows = StartProgram();
    TForm2& window = windows->Form2();
    window.PortName->setText(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(SettingsFile().allKeys(), QStringList());

    Choose(window, QStringLiteral("FS9922"));
    window.BaudRate->setCurrentText(QStringLiteral("4800"));
    QStringList keys = SettingsFile().allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"meter/host", "meter/lan", "meter/profile", "meter/sigrokDriver",
                                 "meter/tcpPort"}));
    EXPECT_EQ(SettingsFile().value("meter/profile").toString(), QStringLiteral("fs9922"));
}

struct KeptCase {
    const char* name;
    QString profile;
    bool lan;
    const RowCase& taken;  // the row the line and the window start on
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptChoiceTest : public MeterChoiceTest, public ::testing::WithParamInterface<KeptCase> {};

// A file edited by hand may name a choice the window does not offer: the line stays standard.
TEST_P(KeptChoiceTest, TheLineStartsWithTheKeptChoiceItsSerialSettingsWithIt) {
    const KeptCase& c = GetParam();
    SettingsFile().setValue("meter/profile", c.profile);
    SettingsFile().setValue("meter/lan", c.lan);
    const auto windows = StartProgram();
    EXPECT_EQ(windows->line.Settings().meter, c.taken.profile);
    EXPECT_EQ(windows->line.Settings().lan, c.taken.lan);
    EXPECT_EQ(LineSettings(windows->line), c.taken.serial);
    EXPECT_EQ(windows->Form2().Meter->currentText(), c.taken.caption);
    EXPECT_EQ(SerialFields(windows->Form2()), c.taken.serial);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptChoiceTest,
    ::testing::Values(KeptCase{"Fs9922", "fs9922", false, kRows[4]},
                      KeptCase{"ScpiOverTheLan", "scpi-lan", true, kRows[2]},
                      KeptCase{"Es51922", "es51922", false, kRows[5]},
                      KeptCase{"UnknownProfile", "ut61x", false, kRows[0]},
                      KeptCase{"ChipOverTheLan", "fs9721", true, kRows[0]},
                      KeptCase{"LanProfileOffTheLan", "scpi-lan", false, kRows[0]},
                      KeptCase{"SerialProfileOnTheLan", "scpi", true, kRows[0]},
                      KeptCase{"Empty", "", false, kRows[0]}),
    CaseName());

}  // namespace
