// The sampling tick on a settable tick count: no real waiting.

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string>

#include "core/error.h"
#include "core/text_conversion.h"
#include "session_fixture.h"

namespace {

using testing_support::SessionTest;

struct FieldSnapshot {
    std::string pastTime, pastTicks, initTicks, idleTicks, interval, mesure, voltage, log;
    QString pastTime2;
    std::string yValue;
    bool indicator;
    std::int32_t lastX;
    float lastValue;
    bool operator==(const FieldSnapshot&) const = default;
};

FieldSnapshot Snapshot(const app::RecordSession& s, const testing_support::ShownRecord& shown) {
    return {s.PastTime,      s.PastTicks,    s.InitTicks,        s.IdleTicks,   s.Interval,
            s.Mesure,        s.VoltageValue, s.DataStock.Text(), shown.elapsed, shown.yValue,
            shown.indicator, s.LastX,        s.LastValue};
}

TEST_F(SessionTest, IdleAndPausedTicksRenewOnlyTheTimeOfDay) {
    const FieldSnapshot idle = Snapshot(session, shown);
    TickAfter(500);
    EXPECT_EQ(Snapshot(session, shown), idle);
    EXPECT_NE(shown.timeOfDay, QStringLiteral("NowTime"));
    EXPECT_FALSE(shown.timeOfDay.contains(QStringLiteral("UTC")));

    session.Overwrite(false);
    session.StartRecord();
    TickAfter(500);
    session.StartRecord();  // pause
    const FieldSnapshot paused = Snapshot(session, shown);
    for (int i = 0; i < 5; ++i)
        TickAfter(500);
    EXPECT_EQ(Snapshot(session, shown), paused);
    EXPECT_EQ(beeper.beeps, 0);
}

struct SpanPattern {
    int row;
    int ticksPerSample;
};

class SamplingPattern : public SessionTest, public ::testing::WithParamInterface<SpanPattern> {};

// A sample every reload + 1 ticks, reload beeps between samples, a flip on every tick.
TEST_P(SamplingPattern, SamplesBeepsAndFlipsFollowTheTimeSpan) {
    const SpanPattern span = GetParam();
    ChooseTimeSpan(span.row);
    session.StartRecord();
    const int linesAfterHeader = session.DataStock.Count();
    const int ticks = 3 * span.ticksPerSample;
    int flips = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        const bool before = shown.indicator;
        const int lines = session.DataStock.Count();
        TickAfter(500);
        flips += shown.indicator != before;
        const bool sampled = session.DataStock.Count() == lines + 1;
        EXPECT_EQ(sampled, tick % span.ticksPerSample == 0) << "tick " << tick;
    }
    EXPECT_EQ(session.DataStock.Count() - linesAfterHeader, 3);
    EXPECT_EQ(beeper.beeps, 3 * (span.ticksPerSample - 1));
    EXPECT_EQ(flips, ticks);
}

INSTANTIATE_TEST_SUITE_P(TimeSpans, SamplingPattern,
                         ::testing::Values(SpanPattern{0, 1}, SpanPattern{1, 2}, SpanPattern{2, 4},
                                           SpanPattern{3, 20}, SpanPattern{4, 24}));

TEST_F(SessionTest, FirstSampleComesOnTheFirstTickAfterAStart) {
    session.StartRecord();
    TickAfter(312);
    EXPECT_EQ(session.PastTicks, "312");
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "312,");
    EXPECT_EQ(session.Interval, "1");
}

// With "3600", a sample at 3,600,999 ms goes on; the first at 3,601,000 ms ends the record
// on the tick after it.
TEST_F(SessionTest, SpanEndsOnTheTickAfterTheFirstSamplePastTheFullSpan) {
    ConnectMeter();
    session.StartRecord();
    ASSERT_FALSE(meter.PortClosed());
    TickAfter(3'600'999);
    EXPECT_EQ(session.PastTime, "3600");
    TickAfter(1);  // countdown
    TickAfter(0);  // sample at 3,601,000
    EXPECT_EQ(session.PastTime, "3601");
    EXPECT_EQ(session.Mesure, "1");
    const bool indicator = shown.indicator;
    const QString elapsed = shown.elapsed;
    TickAfter(500);
    EXPECT_EQ(session.Mesure, "0");
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "\n$\n");
    EXPECT_EQ(session.InitTicks, core::IntToStr(static_cast<std::int32_t>(kStart + 3'601'500)));
    EXPECT_EQ(session.IdleTicks, "0");
    EXPECT_EQ(session.PastTime, "0");
    EXPECT_EQ(session.PastTicks, "3601000");
    EXPECT_EQ(shown.elapsed, elapsed);
    EXPECT_EQ(shown.indicator, indicator);
    EXPECT_EQ(session.LastX, 0);
    EXPECT_EQ(session.LastValue, 0.0f);
    EXPECT_TRUE(meter.PortClosed());
    const std::string log = session.DataStock.Text();
    TickAfter(500);
    EXPECT_EQ(session.DataStock.Text(), log);  // the mark is written once
}

TEST_F(SessionTest, ElapsedSecondsAndChartColumnsTruncate) {
    ChooseTimeSpan(0);
    session.StartRecord();
    TickAfter(1999);
    EXPECT_EQ(session.PastTime, "1");
    EXPECT_EQ(session.LastX, 19);
    TickAfter(1299 - 1999 + 1000);  // 2,299 ms
    EXPECT_EQ(session.LastX, 22);
    EXPECT_EQ(shown.elapsed, QStringLiteral("0:0:2"));
}

// Every tick samples again, sends a new query and raises, while the elapsed time advances.
TEST_F(SessionTest, RangeNotANumberFailsEverySampleWithoutDrawingOrLogging) {
    ConnectMeter();
    shown.range = "10mV";
    session.StartRecord();
    meter.Drain();
    const int lines = session.DataStock.Count();
    for (std::uint32_t t = 1; t <= 3; ++t) {
        ASSERT_TRUE(meter.SendToPort("AB 012.34CDEF\r"));
        clock.Advance(500);
        EXPECT_THROW(session.Tick(), core::ConversionError);
        EXPECT_EQ(meter.Receive(), "D");
        EXPECT_EQ(session.PastTicks, core::IntToStr(static_cast<std::int32_t>(500 * t)));
        EXPECT_EQ(shown.elapsed, QStringLiteral("0:0:%1").arg(t / 2));
        EXPECT_EQ(session.VoltageValue, " 012.34\r");
        EXPECT_EQ(session.Interval, "0");
    }
    EXPECT_EQ(session.DataStock.Count(), lines);
    EXPECT_EQ(session.LastX, 0);
    EXPECT_EQ(shown.yValue, "0");
}

TEST_F(SessionTest, SampleCarriesTheReplyThatHadArrived) {
    ConnectMeter();
    shown.range = "100";
    session.StartRecord();
    TickAfter(500);  // nothing had arrived: an empty reading
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "500,");
    EXPECT_EQ(shown.yValue, "0");
    ASSERT_TRUE(meter.SendToPort("AB 012.34CDEF\r"));
    TickAfter(500);
    TickAfter(500);
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "1500, 012.34");
    EXPECT_EQ(shown.yValue, "12.340");
    EXPECT_EQ(session.LastValue, 12.34f);
}

}  // namespace
