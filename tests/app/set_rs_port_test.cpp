// The settings dialog's port operations against a pseudo-terminal: the bytes the meter gets,
// what a read delivers, the step messages, and the meter going away.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/error_report.h"
#include "app/set_rs.h"
#include "core/error.h"
#include "session/port_setup.h"
#include "support/case_name.h"
#include "support/expect_error.h"
#include "support/idle.h"
#include "support/port_setup.h"

#include <gtest/gtest.h>

namespace {

using serial::CommState;
using serial::HandleState;
using testing_support::CaseName;
using testing_support::PtyPair;
using namespace std::chrono_literals;

// Qt's settings on a freshly opened port, before OpenComm applies the dialog's.
constexpr CommState kQtDefaults{9600, 8, 0, 0};

std::string ByteRange(int from, int to) {
    std::string bytes;
    for (int b = from; b <= to; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

class SetRsPortTest : public ::testing::Test {
protected:
    SetRsPortTest() { testing_support::PointAt(form, meter.Name()); }

    // The meter sends; returns once the bytes have reached the port's side of the line, so
    // that a read finds them waiting. Qt is left to find them itself.
    void MeterSends(const std::string& bytes) {
        meter.Send(bytes);
        ASSERT_TRUE(lineSide_.WaitForArrival(bytes.size())) << bytes.size() << " bytes sent";
    }

    // The settings in force on the port's side of the line.
    termios Line() const {
        termios line{};
        EXPECT_EQ(::tcgetattr(lineSide_.Fd(), &line), 0);
        return line;
    }

    CommState PortState() const {
        CommState state;
        EXPECT_TRUE(form.Link().Port().GetState(state));
        return state;
    }

    // From here on, every text written into ERROR_MESS, in order.
    void RecordMessages() {
        form.ERROR_MESS->setText(QStringLiteral("before"));
        QObject::connect(form.ERROR_MESS, &QLineEdit::textChanged,
                         [this](const QString& text) { messages.append(text); });
    }

    void ExpectSendAndReadWork() {
        form.Send_Mess->setText(QStringLiteral("D"));
        form.LastCh->setCurrentText(QStringLiteral("None"));
        form.ERROR_MESS->clear();
        form.SendCommand();
        EXPECT_EQ(meter.Receive(), "D");
        MeterSends("ok");
        form.ReadReply();
        EXPECT_EQ(form.ReceivedText(), "ok");
        EXPECT_EQ(form.ERROR_MESS->text(), "");
    }

    void ExpectSendAndReadFail() {
        form.SendCommand();
        EXPECT_EQ(form.ERROR_MESS->text(), "In WriteFile");
        form.ReadReply();
        EXPECT_EQ(form.ERROR_MESS->text(), "In ReadFile");
        EXPECT_EQ(form.Recieve_Mess->text(), "");
    }

    PtyPair meter;
    testing_support::LineEnd lineSide_ = testing_support::WatchPort(meter.Name());
    app::ErrorReport report;
    app::PortSetup setup;
    TForm2 form{report, setup};
    QStringList messages;
};

// --- sending ---

struct SendCase {
    const char* name;
    QString lastCh;
    QString query;
    std::string sent;
};

class SendTest : public SetRsPortTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendTest, MeterGetsTheQueryAndItsTerminator) {
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), "");
    form.LastCh->setCurrentText(GetParam().lastCh);
    form.Send_Mess->setText(GetParam().query);
    form.SendCommand();
    EXPECT_EQ(meter.Receive(), GetParam().sent);
    EXPECT_EQ(form.ERROR_MESS->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Queries, SendTest,
                         ::testing::Values(SendCase{"None", "None", "D", "D"},
                                           SendCase{"Return", "Return", "D", "D\r"},
                                           SendCase{"NewLine", "NewLine", "D", "D\n"},
                                           SendCase{"OtherCaseMeansNone", "return", "D", "D"},
                                           SendCase{"TrailingBlankMeansNone", "Return ", "D", "D"},
                                           SendCase{"Utf8Bytes", "None", "ＤＶ", "ＤＶ"},
                                           SendCase{"LongestQueryAndTerminator", "Return",
                                                    QString(98, 'Q'), std::string(98, 'Q') + "\r"}),
                         CaseName());

// The tick sends through the link: what is typed or chosen in the fields is what it writes.
TEST_F(SetRsPortTest, TypedAndChosenFieldsAreWhatTheLinkSends) {
    form.OpenComm();
    form.Send_Mess->selectAll();
    QTest::keyClicks(form.Send_Mess, "DV");
    form.LastCh->lineEdit()->selectAll();
    QTest::keyClicks(form.LastCh->lineEdit(), "NewLine");
    form.Link().SendCommand();
    EXPECT_EQ(meter.Receive(), "DV\n");
    form.LastCh->setCurrentIndex(form.LastCh->findText(QStringLiteral("Return")));
    form.Link().SendCommand();
    EXPECT_EQ(meter.Receive(), "DV\r");
}

struct UnsentCase {
    const char* name;
    QString query;
    QString message;
};

class UnsentTest : public SetRsPortTest, public ::testing::WithParamInterface<UnsentCase> {};

// A marker sent afterwards shows that nothing went out before it.
TEST_P(UnsentTest, NothingReachesTheMeter) {
    form.OpenComm();
    form.Send_Mess->setText(GetParam().query);
    form.SendCommand();
    EXPECT_EQ(form.ERROR_MESS->text(), GetParam().message);
    form.Send_Mess->setText(QStringLiteral("Z"));
    form.SendCommand();
    EXPECT_EQ(meter.Receive(), "Z");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, UnsentTest,
    ::testing::Values(UnsentCase{"EmptyQuery", "", ""},
                      UnsentCase{"NinetyNineBytes", QString(99, 'Q'), "In WriteFile"},
                      // 33 characters, 99 bytes: the send buffer counts bytes
                      UnsentCase{"NinetyNineUtf8Bytes", QString(33, u'Ｑ'), "In WriteFile"}),
    CaseName());

// --- reading ---

struct ReadCase {
    const char* name;
    std::string waiting;
    std::string text;
};

class ReadTest : public SetRsPortTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, OneReadDeliversWhatHasArrived) {
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), "");
    MeterSends(GetParam().waiting);
    form.ReadReply();
    EXPECT_EQ(form.ReceivedText(), GetParam().text);
    EXPECT_EQ(form.ERROR_MESS->text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReadTest,
    ::testing::Values(ReadCase{"NothingWaiting", "", ""},
                      ReadCase{"ThirtyBytes", std::string(30, '7'), std::string(30, '7')},
                      ReadCase{"MeterReply", "DC  -0.1234 V\r\n", "DC  -0.1234 V\r\n"},
                      ReadCase{"NulEndsTheText",
                               std::string("12\0"
                                           "34",
                                           5),
                               "12"},
                      ReadCase{"EveryByteValueSurvives", ByteRange(1, 99), ByteRange(1, 99)},
                      ReadCase{"HighBytesSurvive", ByteRange(156, 255), ByteRange(156, 255)}),
    CaseName());

TEST_F(SetRsPortTest, ReadDeliversAtMostOneHundredBytesAndKeepsTheRest) {
    const std::string waiting = ByteRange('A', 'Z') + std::string(124, 'x');
    form.OpenComm();
    MeterSends(waiting);
    form.ReadReply();
    EXPECT_EQ(form.ReceivedText(), waiting.substr(0, 100));
    form.ReadReply();
    EXPECT_EQ(form.ReceivedText(), waiting.substr(100));
    form.ReadReply();
    EXPECT_EQ(form.ReceivedText(), "");
}

// --- before any open, and closing ---

TEST_F(SetRsPortTest, SendAndReadBeforeAnyOpenShowTheirSteps) {
    ExpectSendAndReadFail();
    EXPECT_EQ(form.Link().Port().State(), HandleState::NeverOpened);
}

TEST_F(SetRsPortTest, EmptyQueryBeforeAnyOpenFailsToo) {
    form.Send_Mess->clear();
    form.SendCommand();
    EXPECT_EQ(form.ERROR_MESS->text(), "In WriteFile");
}

struct CloseCase {
    const char* name;
    std::function<void(TForm2&)> before;
    HandleState state;
};

class CloseTest : public SetRsPortTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, CloseShowsNothingAndRaisesNothing) {
    GetParam().before(form);
    form.ERROR_MESS->setText(QStringLiteral("untouched"));
    EXPECT_NO_THROW(form.CloseComm());
    EXPECT_EQ(form.ERROR_MESS->text(), "untouched");
    EXPECT_EQ(form.Link().Port().State(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    States, CloseTest,
    ::testing::Values(CloseCase{"BeforeAnyOpen", [](TForm2&) {}, HandleState::NeverOpened},
                      CloseCase{"Open", [](TForm2& form) { form.OpenComm(); }, HandleState::Closed},
                      CloseCase{"Twice",
                                [](TForm2& form) {
                                    form.OpenComm();
                                    form.CloseComm();
                                },
                                HandleState::Closed}),
    CaseName());

TEST_F(SetRsPortTest, ClosedPortTakesNoMoreSendsOrReads) {
    form.OpenComm();
    form.CloseComm();
    ExpectSendAndReadFail();
}

// --- opening ---

struct OpenCase {
    const char* name;
    std::function<void(TForm2&, const PtyPair&)> prepare;
    QStringList messages;
    HandleState state;
};

const QStringList kRefusedOpen{"In CreateFile", "In GetCommState", "In SetCommState"};

class OpenTest : public SetRsPortTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, EveryStepRunsOnWhatTheOpenLeft) {
    GetParam().prepare(form, meter);
    RecordMessages();
    form.OpenComm();
    EXPECT_EQ(messages, GetParam().messages);
    EXPECT_EQ(form.Link().Port().State(), GetParam().state);
    if (GetParam().state == HandleState::Open) {
        ExpectSendAndReadWork();
    } else {
        ExpectSendAndReadFail();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Opens, OpenTest,
    ::testing::Values(OpenCase{"Clean", [](TForm2&, const PtyPair&) {}, {""}, HandleState::Open},
                      // The initial 7 data bits: refused by a pseudo-terminal, which stays usable.
                      OpenCase{"InitialSettingsOnPty",
                               [](TForm2& form, const PtyPair&) { form.ByteSize->setText("7"); },
                               {"", "In SetCommState"},
                               HandleState::Open},
                      OpenCase{
                          "MissingDevice",
                          [](TForm2& form, const PtyPair&) { form.PortName->setText("nodev9"); },
                          kRefusedOpen, HandleState::Refused},
                      OpenCase{"SecondOpen", [](TForm2& form, const PtyPair&) { form.OpenComm(); },
                               kRefusedOpen, HandleState::Refused},
                      // Cut to 7 characters, "pts/N" + "0000" could name another pseudo-terminal.
                      OpenCase{"OverLongName",
                               [](TForm2& form, const PtyPair& meter) {
                                   form.PortName->setText(
                                       QString::fromStdString(meter.Name() + "0000"));
                               },
                               kRefusedOpen, HandleState::Refused}),
    CaseName());

TEST_F(SetRsPortTest, OpenAfterARefusedSecondOpenWorksAgain) {
    form.OpenComm();
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), "In SetCommState");
    form.OpenComm();
    EXPECT_EQ(form.ERROR_MESS->text(), "");
    ExpectSendAndReadWork();
}

struct BadSettingCase {
    const char* name;
    std::function<void(TForm2&)> set;
    std::string message;
};

class BadSettingTest : public SetRsPortTest,
                       public ::testing::WithParamInterface<BadSettingCase> {};

TEST_P(BadSettingTest, ConversionErrorComesAfterTheDeviceOpened) {
    GetParam().set(form);
    testing_support::ExpectError<core::ConversionError>([&] { form.OpenComm(); },
                                                        GetParam().message);
    EXPECT_EQ(form.ERROR_MESS->text(), "");
    EXPECT_EQ(form.Link().Port().State(), HandleState::Open);
    EXPECT_EQ(PortState(), kQtDefaults);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingTest,
    ::testing::Values(BadSettingCase{"BaudRate",
                                     [](TForm2& f) { f.BaudRate->setCurrentText("abc"); },
                                     "'abc' は数値ではありません"},
                      BadSettingCase{"ByteSize", [](TForm2& f) { f.ByteSize->setText("8 "); },
                                     "'8 ' は数値ではありません"},
                      BadSettingCase{"Parity", [](TForm2& f) { f.Parity->setCurrentText(""); },
                                     "'' は数値ではありません"},
                      BadSettingCase{"StopBits",
                                     [](TForm2& f) { f.StopBits->setCurrentText("1.5"); },
                                     "'1.5' は数値ではありません"}),
    CaseName());

struct SettingCase {
    const char* name;
    QString baudRate, byteSize, parity, stopBits;
    QString message;
    CommState state;
};

class SettingTest : public SetRsPortTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, TextsReachThePortAsCodes) {
    form.BaudRate->setCurrentText(GetParam().baudRate);
    form.ByteSize->setText(GetParam().byteSize);
    form.Parity->setCurrentText(GetParam().parity);
    form.StopBits->setCurrentText(GetParam().stopBits);
    form.OpenComm();
    EXPECT_EQ(form.ERROR_MESS->text(), GetParam().message);
    EXPECT_EQ(PortState(), GetParam().state);
    ExpectSendAndReadWork();
}

const QString kApplied;
const QString kRefused = QStringLiteral("In SetCommState");

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTest,
    ::testing::Values(
        SettingCase{"Initial", "1200", "8", "0", "2", kApplied, {1200, 8, 0, 2}},
        SettingCase{"OddParityOneStop", "19200", "8", "1", "0", kApplied, {19200, 8, 1, 0}},
        SettingCase{"NonStandardRate", "9800", "8", "0", "2", kApplied, {9800, 8, 0, 2}},
        // Low 8 bits of 264, 256, 258 and of the hexadecimal 0x108.
        SettingCase{"LowByteOfEach", "2400", "264", "256", "258", kApplied, {2400, 8, 0, 2}},
        SettingCase{"HexAndNegative", "$4B0", "-248", "0x101", "$100", kApplied, {1200, 8, 1, 0}},
        // 263 is 7 data bits, which a pseudo-terminal refuses as it refuses "7".
        SettingCase{"LowByteSeven", "1200", "263", "0", "2", kRefused, kQtDefaults},
        SettingCase{"EvenParityOnPty", "1200", "8", "2", "2", kRefused, kQtDefaults},
        SettingCase{"OneAndAHalfStopBits", "1200", "8", "0", "1", kRefused, kQtDefaults},
        SettingCase{"ParityCode5", "1200", "8", "5", "2", kRefused, kQtDefaults},
        // All 32 bits of -1 as the rate.
        SettingCase{"RateMinusOne", "-1", "8", "0", "2", kRefused, kQtDefaults}),
    CaseName());

struct LineCase {
    const char* name;
    QString baudRate, stopBits;
    speed_t speed;
    bool twoStopBits;
};

class LineTest : public SetRsPortTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, RateAndStopBitsAreSetOnTheLine) {
    form.BaudRate->setCurrentText(GetParam().baudRate);
    form.StopBits->setCurrentText(GetParam().stopBits);
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), "");
    const termios line = Line();
    EXPECT_EQ(cfgetospeed(&line), GetParam().speed);
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, GetParam().twoStopBits);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{"Initial", "1200", "2", B1200, true},
                                           LineCase{"Fast", "19200", "0", B19200, false}),
                         CaseName());

// --- the meter going away ---

enum class FirstStep { EventLoop, Send, Read };

struct LostMeterCase {
    const char* name;
    FirstStep first;
};

class LostMeterTest : public SetRsPortTest, public ::testing::WithParamInterface<LostMeterCase> {};

// The event loop runs with the dead line too, until it has nothing left to do; what it takes
// meanwhile is measured in bench/bench_serial.cpp.
TEST_P(LostMeterTest, LaterStepsFailAndANewPortOpens) {
    form.OpenComm();
    ASSERT_EQ(form.ERROR_MESS->text(), "");
    meter.Close();

    if (GetParam().first == FirstStep::EventLoop) {
        EXPECT_TRUE(testing_support::RunUntilIdle());
    }
    if (GetParam().first == FirstStep::Read) {
        form.ReadReply();
        EXPECT_EQ(form.ERROR_MESS->text(), "In ReadFile");
    }
    ExpectSendAndReadFail();
    if (GetParam().first != FirstStep::EventLoop) {
        EXPECT_TRUE(testing_support::RunUntilIdle());
    }

    form.CloseComm();
    PtyPair next;
    testing_support::PointAt(form, next.Name());
    form.OpenComm();
    EXPECT_EQ(form.ERROR_MESS->text(), "");
    form.SendCommand();
    EXPECT_EQ(next.Receive(), "D");
}

INSTANTIATE_TEST_SUITE_P(FirstSteps, LostMeterTest,
                         ::testing::Values(LostMeterCase{"EventLoopRuns", FirstStep::EventLoop},
                                           LostMeterCase{"SendFindsOut", FirstStep::Send},
                                           LostMeterCase{"ReadFindsOut", FirstStep::Read}),
                         CaseName());

}  // namespace
