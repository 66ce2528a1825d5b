// The comm layer on a real QSerialPort over a pseudo-terminal; the test holds the meter's side.

#include "serial/comm_port.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

#include "support/case_name.h"
#include "support/port_name.h"

namespace {

using serial::CommPort;
using serial::CommState;
using serial::HandleState;
using testing_support::CaseName;
using testing_support::NameOf;
using testing_support::PtyPair;

// The meter's port under a name of exactly kMaxNameBytes bytes: "pts/3" as "pts///3".
QString FullLengthAlias(const PtyPair& meter) {
    QString alias = NameOf(meter);
    while (alias.size() < CommPort::kMaxNameBytes)
        alias.insert(alias.indexOf('/'), '/');
    return alias;
}

constexpr CommState kBaseline{1200, 8, 0, 2};

class CommPortTest : public ::testing::Test {
protected:
    PtyPair meter;
    CommPort port;
};

// How a handle comes to be one that reaches no port.
struct DeadHandleCase {
    const char* name;
    std::function<void(CommPort&, const PtyPair&)> reach;
    HandleState state;
};

class DeadHandleTest : public CommPortTest, public ::testing::WithParamInterface<DeadHandleCase> {};

TEST_P(DeadHandleTest, EveryStepFailsAndNothingReachesThePort) {
    GetParam().reach(port, meter);
    ASSERT_EQ(port.State(), GetParam().state);

    CommState state = kBaseline;
    EXPECT_FALSE(port.GetState(state));
    EXPECT_FALSE(port.SetState(kBaseline));
    EXPECT_FALSE(port.Write(QByteArrayLiteral("D")));
    EXPECT_FALSE(port.Write(QByteArray()));
    QByteArray received = "old";
    EXPECT_FALSE(port.Read(received, 100));
    EXPECT_TRUE(received.isEmpty());
    port.SetDtr(true);
    port.Purge();
    port.Close();
    EXPECT_EQ(port.State(), GetParam().state);
    // A byte sent from the port's side after all of that is the first the meter gets.
    const testing_support::LineEnd after = testing_support::OpenPort(meter.Name());
    after.Send("!");
    EXPECT_EQ(meter.Read(1), "!");
}

INSTANTIATE_TEST_SUITE_P(
    Handles, DeadHandleTest,
    ::testing::Values(DeadHandleCase{"NeverOpened", [](CommPort&, const PtyPair&) {},
                                     HandleState::NeverOpened},
                      DeadHandleCase{"Closed",
                                     [](CommPort& port, const PtyPair& meter) {
                                         ASSERT_TRUE(port.Open(NameOf(meter)));
                                         port.Close();
                                     },
                                     HandleState::Closed},
                      DeadHandleCase{"MissingDevice",
                                     [](CommPort& port, const PtyPair&) {
                                         EXPECT_FALSE(port.Open(QStringLiteral("nodev9")));
                                     },
                                     HandleState::Refused},
                      DeadHandleCase{"SecondOpen",
                                     [](CommPort& port, const PtyPair& meter) {
                                         ASSERT_TRUE(port.Open(NameOf(meter)));
                                         EXPECT_FALSE(port.Open(NameOf(meter)));
                                     },
                                     HandleState::Refused}),
    CaseName());

TEST_F(CommPortTest, OpenWritesAndClosesTheDevice) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    EXPECT_EQ(port.State(), HandleState::Open);
    EXPECT_TRUE(port.Write(QByteArrayLiteral("D\r")));
    EXPECT_EQ(meter.Receive(), "D\r");
    port.Close();
    EXPECT_EQ(port.State(), HandleState::Closed);
    EXPECT_TRUE(meter.PortClosed());
}

TEST_F(CommPortTest, PortHeldByAnotherHandleIsRefusedAndStaysInUse) {
    CommPort other;
    ASSERT_TRUE(other.Open(NameOf(meter)));
    EXPECT_FALSE(port.Open(NameOf(meter)));
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/") + NameOf(meter)));
    EXPECT_EQ(port.State(), HandleState::Refused);
    EXPECT_TRUE(other.Write(QByteArrayLiteral("still")));
    EXPECT_EQ(meter.Receive(), "still");
}

TEST_F(CommPortTest, RefusedSecondOpenReleasesTheConnectionHeldBefore) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    EXPECT_FALSE(port.Open(NameOf(meter)));
    EXPECT_TRUE(meter.PortClosed());
    EXPECT_TRUE(port.Open(NameOf(meter)));
}

TEST_F(CommPortTest, OpeningAnotherPortReleasesTheFirst) {
    PtyPair second;
    ASSERT_TRUE(port.Open(NameOf(meter)));
    ASSERT_TRUE(port.Open(NameOf(second)));
    EXPECT_TRUE(meter.PortClosed());
    EXPECT_TRUE(port.Write(QByteArrayLiteral("2")));
    EXPECT_EQ(second.Receive(), "2");
}

TEST_F(CommPortTest, OverLongNameIsRefusedNotCut) {
    const QString alias = FullLengthAlias(meter);
    ASSERT_EQ(alias.size(), CommPort::kMaxNameBytes);
    ASSERT_TRUE(port.Open(alias));  // the cut name would reach the meter
    port.Close();

    EXPECT_FALSE(port.Open(alias + QLatin1Char('0')));
    EXPECT_EQ(port.State(), HandleState::Refused);
    EXPECT_TRUE(meter.PortClosed());
}

TEST_F(CommPortTest, WriteReturnsOnceEveryByteIsOut) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    const QByteArray query(99, 'Q');
    EXPECT_TRUE(port.Write(query));
    EXPECT_EQ(meter.Receive(), query.toStdString());
}

TEST_F(CommPortTest, ReadWithNothingWaitingGivesNothing) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    QByteArray received = "old";
    EXPECT_TRUE(port.Read(received, 100));
    EXPECT_TRUE(received.isEmpty());
}

struct AcceptedCase {
    const char* name;
    CommState state;
};

class AcceptedStateTest : public CommPortTest,
                          public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedStateTest, PortTakesTheSettings) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    EXPECT_TRUE(port.SetState(GetParam().state));
    CommState now;
    ASSERT_TRUE(port.GetState(now));
    EXPECT_EQ(now, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(States, AcceptedStateTest,
                         ::testing::Values(AcceptedCase{"Initial", kBaseline},
                                           AcceptedCase{"OddOneStop", {19200, 8, 1, 0}},
                                           AcceptedCase{"MarkParity", {2400, 8, 3, 2}},
                                           AcceptedCase{"SpaceParity", {28800, 8, 4, 0}},
                                           AcceptedCase{"NonStandardRate", {9800, 8, 0, 2}}),
                         CaseName());

struct RefusedCase {
    const char* name;
    CommState state;
};

class RefusedStateTest : public CommPortTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each refused state also asks for another rate and stop bits, so that a half-applied state
// would show.
TEST_P(RefusedStateTest, NothingIsAppliedAndThePortStaysUsable) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    ASSERT_TRUE(port.SetState(kBaseline));
    EXPECT_FALSE(port.SetState(GetParam().state));

    CommState now;
    ASSERT_TRUE(port.GetState(now));
    EXPECT_EQ(now, kBaseline);
    EXPECT_TRUE(port.Write(QByteArrayLiteral("ok")));
    EXPECT_EQ(meter.Receive(), "ok");
}

INSTANTIATE_TEST_SUITE_P(States, RefusedStateTest,
                         ::testing::Values(RefusedCase{"FourDataBits", {19200, 4, 0, 0}},
                                           RefusedCase{"NineDataBits", {19200, 9, 0, 0}},
                                           RefusedCase{"ParityCode5", {19200, 8, 5, 0}},
                                           RefusedCase{"StopBitsCode3", {19200, 8, 0, 3}},
                                           RefusedCase{"OneAndAHalfStopBits", {19200, 8, 0, 1}},
                                           RefusedCase{"RateZero", {0, 8, 0, 0}},
                                           RefusedCase{"RateBeyondSigned", {0x80000000u, 8, 0, 0}},
                                           // A pseudo-terminal keeps 8 data bits and no parity.
                                           RefusedCase{"SevenDataBitsOnPty", {19200, 7, 0, 0}},
                                           RefusedCase{"EvenParityOnPty", {19200, 8, 2, 0}}),
                         CaseName());

// The other side goes away while no event loop runs: the next step finds out and fails.
struct LostLineCase {
    const char* name;
    std::function<bool(CommPort&)> step;
};

class LostLineTest : public CommPortTest, public ::testing::WithParamInterface<LostLineCase> {};

TEST_P(LostLineTest, StepsFailUntilTheHandleIsClosed) {
    ASSERT_TRUE(port.Open(NameOf(meter)));
    meter.Close();

    EXPECT_FALSE(GetParam().step(port));
    QByteArray received;
    EXPECT_FALSE(port.Read(received, 100));
    EXPECT_FALSE(port.Write(QByteArrayLiteral("D")));
    CommState state;
    EXPECT_FALSE(port.GetState(state));
    EXPECT_EQ(port.State(), HandleState::Open);
    port.Close();
    EXPECT_EQ(port.State(), HandleState::Closed);
}

INSTANTIATE_TEST_SUITE_P(Steps, LostLineTest,
                         ::testing::Values(LostLineCase{"Write",
                                                        [](CommPort& port) {
                                                            return port.Write(
                                                                QByteArrayLiteral("D"));
                                                        }},
                                           LostLineCase{"Read",
                                                        [](CommPort& port) {
                                                            QByteArray received;
                                                            return port.Read(received, 100);
                                                        }}),
                         CaseName());

}  // namespace

namespace {

// A meter that sends faster than the ticks read fills no more than a driver's queue: the
// oldest bytes go and the newest are read.
TEST(CommPortQueue, AFloodKeepsOnlyTheNewestDriverQueueFull) {
    PtyPair meter;
    CommPort port;
    ASSERT_TRUE(port.Open(QString::fromStdString(meter.Name())));
    std::string sent;
    for (int i = 0; i < 2000; ++i)
        sent += "DC 012.34 mV \r" + std::to_string(i % 10);
    // Each piece has reached the port's queue before the next is sent.
    for (std::size_t at = 0; at < sent.size(); at += 1000) {
        const std::string piece = sent.substr(at, 1000);
        meter.Send(piece);
        QByteArray waiting;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return port.Peek(waiting) && waiting.toStdString().ends_with(piece); },
            testing_support::kPatienceMs))
            << "piece at " << at;
    }
    QByteArray all, received;
    while (port.Read(received, 100) && !received.isEmpty())
        all += received;
    EXPECT_LE(all.size(), 4096);
    EXPECT_GT(all.size(), 0);
    EXPECT_TRUE(sent.ends_with(all.toStdString()));
}

}  // namespace
