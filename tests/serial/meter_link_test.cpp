// The line to the meter over a pseudo-terminal, watched the way the settings window watches it:
// every step message and every read, in the order they happen.

#include "serial/meter_link.h"

#include <termios.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_events.h"
#include "support/pty_pair.h"

namespace {

using serial::CommState;
using serial::HandleState;
using serial::MeterLink;
using serial_test::Events;
using serial_test::Watch;
using testing_support::LineEnd;
using testing_support::PtyPair;
using testing_support::WatchPort;

QString NameOf(const PtyPair& meter) {
    return QString::fromStdString(meter.Name());
}

// The settings a pseudo-terminal takes.
constexpr CommState kPtyState{1200, 8, 0, 2};

class MeterLinkTest : public ::testing::Test {
protected:
    void Open(const QString& name, const CommState& state) {
        link.OpenDevice(name);
        link.Configure(state);
    }

    // Returns once the bytes wait on the port's side, for a read to find them.
    void MeterSends(const std::string& bytes) {
        meter.Send(bytes);
        ASSERT_TRUE(lineSide.WaitForArrival(bytes.size())) << bytes.size() << " bytes sent";
    }

    // The events from here on.
    Events Seen() {
        Events seen;
        seen.swap(watch.events);
        return seen;
    }

    PtyPair meter;
    const LineEnd lineSide = WatchPort(meter.Name());
    Watch watch;
    MeterLink link{watch};
};

// --- opening ---

struct LinkOpenCase {
    const char* name;
    bool toMeter;
    CommState state;
    Events events;
    QString fault;
    HandleState handle;
};

class MeterLinkOpenTest : public MeterLinkTest,
                          public ::testing::WithParamInterface<LinkOpenCase> {};

TEST_P(MeterLinkOpenTest, TellsEachStepAndKeepsTheFirstFault) {
    const QString name = GetParam().toMeter ? NameOf(meter) : QStringLiteral("nodev9");
    Open(name, GetParam().state);
    EXPECT_EQ(Seen(), GetParam().events);
    EXPECT_EQ(link.OpenFault(), GetParam().fault);
    EXPECT_EQ(link.OpenedName(), name);
    EXPECT_EQ(link.Port().State(), GetParam().handle);
}

INSTANTIATE_TEST_SUITE_P(
    Opens, MeterLinkOpenTest,
    ::testing::Values(LinkOpenCase{"Clean", true, kPtyState, {"step "}, "", HandleState::Open},
                      LinkOpenCase{"SettingsRefused",
                                   true,
                                   {1200, 7, 0, 2},
                                   {"step ", "step In SetCommState"},
                                   "In SetCommState",
                                   HandleState::Open},
                      LinkOpenCase{
                          "MissingDevice",
                          false,
                          kPtyState,
                          {"step In CreateFile", "step In GetCommState", "step In SetCommState"},
                          "In CreateFile",
                          HandleState::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

// A device open whose settings never came (a setting that is not a number) leaves the line
// configured before it as the one a reopen brings back, with its settings on the line (19200
// bit/s and two stop bits, unlike Qt's settings on a fresh open).
TEST_F(MeterLinkTest, ReopenBringsBackTheLastConfiguredLineWithItsSettings) {
    Open(NameOf(meter), {19200, 8, 0, 2});
    link.Close();
    link.OpenDevice(QStringLiteral("nodev9"));
    ASSERT_EQ(link.Port().State(), HandleState::Refused);
    Seen();

    link.Reopen();
    EXPECT_EQ(Seen(), Events{"step "});
    EXPECT_EQ(link.OpenedName(), NameOf(meter));
    EXPECT_EQ(link.OpenFault(), "");
    termios line{};
    ASSERT_EQ(::tcgetattr(lineSide.Fd(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), B19200);
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);
    link.SetQuery({"D", "\r"});
    link.SendCommand();
    EXPECT_EQ(meter.Receive(), "D\r");
}

// --- sending ---

struct LinkSendCase {
    const char* name;
    serial::Query query;
    std::string sent;
    Events events;
};

class MeterLinkSendTest : public MeterLinkTest,
                          public ::testing::WithParamInterface<LinkSendCase> {};

// A marker sent afterwards shows what went out before it.
TEST_P(MeterLinkSendTest, WritesTheQueryAndItsTerminatorOrNothing) {
    Open(NameOf(meter), kPtyState);
    Seen();
    link.SetQuery(GetParam().query);
    link.SendCommand();
    EXPECT_EQ(Seen(), GetParam().events);
    link.SetQuery({"|", ""});
    link.SendCommand();
    EXPECT_EQ(meter.Receive(), GetParam().sent + "|");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, MeterLinkSendTest,
    ::testing::Values(LinkSendCase{"WithTerminator", {"D", "\n"}, "D\n", {}},
                      LinkSendCase{
                          "Longest", {QByteArray(98, 'Q'), "\r"}, std::string(98, 'Q') + "\r", {}},
                      LinkSendCase{"TooLong", {QByteArray(99, 'Q'), ""}, "", {"step In WriteFile"}},
                      LinkSendCase{"Empty", {"", ""}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- reading ---

struct NewestCase {
    const char* name;
    std::string waiting;
    std::string delivered;
    std::string next;
};

class MeterLinkNewestReplyTest : public MeterLinkTest,
                                 public ::testing::WithParamInterface<NewestCase> {};

TEST_P(MeterLinkNewestReplyTest, DeliversWhatASampleReadsAndLeavesTheRest) {
    Open(NameOf(meter), kPtyState);
    Seen();
    MeterSends(GetParam().waiting);
    link.ReadNewestReply();
    EXPECT_EQ(Seen(), Events{"read " + GetParam().delivered});
    EXPECT_EQ(link.ReceivedText(), GetParam().delivered);
    link.ReadReply();
    EXPECT_EQ(link.ReceivedText(), GetParam().next);
}

std::string Replies(int count) {
    std::string replies;
    for (int i = 0; i < count; ++i)
        replies += "DC  +0.000" + std::to_string(i % 10) + " V\r\n";
    return replies;
}

INSTANTIATE_TEST_SUITE_P(
    Waiting, MeterLinkNewestReplyTest,
    ::testing::Values(
        // Two replies and the start of a third: the newest complete one.
        NewestCase{"GluedGivesTheNewest", "1.0\r\n2.0\r\n3", "2.0\r\n", "3"},
        // A meter that has sent no line end is read as it comes, once
        // what came reaches the end of the reading's columns.
        NewestCase{"NoLineEndIsReadAsItComes", "AB 000.51CDEF", "AB 000.51CDEF", ""},
        NewestCase{"NoLineEndShortOfTheReadingStays", "AB 000.5", "", "AB 000.5"},
        NewestCase{"BacklogGivesTheNewestComplete", Replies(20) + "DC  +9", "DC  +0.0009 V\r\n",
                   "DC  +9"},
        NewestCase{"BacklogWithoutLineEndGoesWhole", std::string(150, 'x'), "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterLinkTest, ReceivedTextEndsAtTheFirstNulWhileTheWatcherGetsEveryByte) {
    const std::string waiting(
        "12\0"
        "34",
        5);
    Open(NameOf(meter), kPtyState);
    Seen();
    MeterSends(waiting);
    link.ReadReply();
    EXPECT_EQ(Seen(), Events{"read " + waiting});
    EXPECT_EQ(link.ReceivedText(), "12");
}

// --- the meter going away ---

TEST_F(MeterLinkTest, LostLineFailsEverySampleStepAndKeepsTheLineToReopen) {
    Open(NameOf(meter), kPtyState);
    link.SetQuery({"D", ""});
    MeterSends("1.0\r\n");
    link.ReadReply();
    ASSERT_EQ(link.ReceivedText(), "1.0\r\n");
    meter.Close();
    Seen();

    link.SendCommand();
    link.ReadNewestReply();
    EXPECT_EQ(Seen(), (Events{"step In WriteFile", "step In ReadFile", "read "}));
    EXPECT_EQ(link.ReceivedText(), "");
    EXPECT_TRUE(link.Port().LineLost());
    EXPECT_EQ(link.OpenedName(), NameOf(meter));
}

}  // namespace
