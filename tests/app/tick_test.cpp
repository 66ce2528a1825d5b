// The sampling tick on a settable tick count: no real waiting.

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/error.h"
#include "recorder_fixture.h"

namespace {

using testing_support::RecorderTest;

struct FieldSnapshot {
    std::string pastTime, pastTicks, initTicks, idleTicks, interval, mesure, voltage, log;
    QString pastTime2, yValue;
    bool indicator;
    std::int32_t lastX;
    float lastValue;
    bool operator==(const FieldSnapshot&) const = default;
};

FieldSnapshot Snapshot(const TForm1& f) {
    return {f.PastTime,
            f.PastTicks,
            f.InitTicks,
            f.IdleTicks,
            f.Interval,
            f.Mesure,
            f.VoltageValue,
            f.DataStock.Text(),
            f.PastTime2->text(),
            f.Y_Value->text(),
            f.Indicater->isChecked(),
            f.LastX,
            f.LastValue};
}

TEST_F(RecorderTest, IdleAndPausedTicksRenewOnlyTheTimeOfDay) {
    const FieldSnapshot idle = Snapshot(*form1);
    TickAfter(500);
    EXPECT_EQ(Snapshot(*form1), idle);
    EXPECT_NE(form1->NowTime->text(), QStringLiteral("NowTime"));
    EXPECT_FALSE(form1->NowTime->text().contains(QStringLiteral("UTC")));

    form1->OverWrite->click();  // overwrite off
    form1->StartRecordClick();
    TickAfter(500);
    form1->StartRecordClick();  // pause
    const FieldSnapshot paused = Snapshot(*form1);
    for (int i = 0; i < 5; ++i)
        TickAfter(500);
    EXPECT_EQ(Snapshot(*form1), paused);
    EXPECT_EQ(beeper.beeps, 0);
}

struct SpanPattern {
    int row;
    int ticksPerSample;
};

class SamplingPattern : public RecorderTest, public ::testing::WithParamInterface<SpanPattern> {};

// A sample every reload + 1 ticks, reload beeps between samples, a flip on every tick.
TEST_P(SamplingPattern, SamplesBeepsAndFlipsFollowTheTimeSpan) {
    const SpanPattern span = GetParam();
    ChooseTimeSpan(span.row);
    form1->StartRecordClick();
    const int linesAfterHeader = form1->DataStock.Count();
    const int ticks = 3 * span.ticksPerSample;
    int flips = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        const bool before = form1->Indicater->isChecked();
        const int lines = form1->DataStock.Count();
        TickAfter(500);
        flips += form1->Indicater->isChecked() != before;
        const bool sampled = form1->DataStock.Count() == lines + 1;
        EXPECT_EQ(sampled, tick % span.ticksPerSample == 0) << "tick " << tick;
    }
    EXPECT_EQ(form1->DataStock.Count() - linesAfterHeader, 3);
    EXPECT_EQ(beeper.beeps, 3 * (span.ticksPerSample - 1));
    EXPECT_EQ(flips, ticks);
}

INSTANTIATE_TEST_SUITE_P(TimeSpans, SamplingPattern,
                         ::testing::Values(SpanPattern{0, 1}, SpanPattern{1, 2}, SpanPattern{2, 4},
                                           SpanPattern{3, 20}, SpanPattern{4, 24}));

TEST_F(RecorderTest, FirstSampleComesOnTheFirstTickAfterAStart) {
    form1->StartRecordClick();
    TickAfter(312);
    EXPECT_EQ(form1->PastTicks, "312");
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "312,");
    EXPECT_EQ(form1->Interval, "1");
}

// With "3600", a sample at 3,600,999 ms goes on; the first at 3,601,000 ms ends the record
// on the tick after it.
TEST_F(RecorderTest, SpanEndsOnTheTickAfterTheFirstSamplePastTheFullSpan) {
    ConnectMeter();
    form1->StartRecordClick();
    ASSERT_FALSE(meter.PortClosed());
    TickAfter(3'600'999);
    EXPECT_EQ(form1->PastTime, "3600");
    TickAfter(1);  // countdown
    TickAfter(0);  // sample at 3,601,000
    EXPECT_EQ(form1->PastTime, "3601");
    EXPECT_EQ(form1->Mesure, "1");
    const bool indicator = form1->Indicater->isChecked();
    const QString shown = form1->PastTime2->text();
    TickAfter(500);
    EXPECT_EQ(form1->Mesure, "0");
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "\n$\n");
    EXPECT_EQ(form1->InitTicks, core::IntToStr(static_cast<std::int32_t>(kStart + 3'601'500)));
    EXPECT_EQ(form1->IdleTicks, "0");
    EXPECT_EQ(form1->PastTime, "0");
    EXPECT_EQ(form1->PastTicks, "3601000");
    EXPECT_EQ(form1->PastTime2->text(), shown);
    EXPECT_EQ(form1->Indicater->isChecked(), indicator);
    EXPECT_EQ(form1->LastX, 0);
    EXPECT_EQ(form1->LastValue, 0.0f);
    EXPECT_TRUE(meter.PortClosed());
    const std::string log = form1->DataStock.Text();
    TickAfter(500);
    EXPECT_EQ(form1->DataStock.Text(), log);  // the mark is written once
}

TEST_F(RecorderTest, ElapsedSecondsAndChartColumnsTruncate) {
    ChooseTimeSpan(0);
    form1->StartRecordClick();
    TickAfter(1999);
    EXPECT_EQ(form1->PastTime, "1");
    EXPECT_EQ(form1->LastX, 19);
    TickAfter(1299 - 1999 + 1000);  // 2,299 ms
    EXPECT_EQ(form1->LastX, 22);
    EXPECT_EQ(form1->PastTime2->text(), QStringLiteral("0:0:2"));
}

// Every tick samples again, sends a new query and raises, while the elapsed time advances.
TEST_F(RecorderTest, RangeNotANumberFailsEverySampleWithoutDrawingOrLogging) {
    ConnectMeter();
    form1->Range->setText(QStringLiteral("10mV"));
    form1->StartRecordClick();
    meter.Drain();
    const int lines = form1->DataStock.Count();
    for (std::uint32_t t = 1; t <= 3; ++t) {
        ASSERT_TRUE(meter.SendToPort("AB 012.34CDEF\r"));
        clock.Advance(500);
        EXPECT_THROW(form1->Timer1Timer(), core::ConversionError);
        EXPECT_EQ(meter.Receive(), "D");
        EXPECT_EQ(form1->PastTicks, core::IntToStr(static_cast<std::int32_t>(500 * t)));
        EXPECT_EQ(form1->PastTime2->text(), QStringLiteral("0:0:%1").arg(t / 2));
        EXPECT_EQ(form1->VoltageValue, " 012.34\r");
        EXPECT_EQ(form1->Interval, "0");
    }
    EXPECT_EQ(form1->DataStock.Count(), lines);
    EXPECT_EQ(form1->LastX, 0);
    EXPECT_EQ(form1->Y_Value->text(), QStringLiteral("0"));
}

TEST_F(RecorderTest, SampleCarriesTheReplyThatHadArrived) {
    ConnectMeter();
    form1->Range->setText(QStringLiteral("100"));
    form1->StartRecordClick();
    TickAfter(500);  // nothing had arrived: an empty reading
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "500,");
    EXPECT_EQ(form1->Y_Value->text(), QStringLiteral("0"));
    ASSERT_TRUE(meter.SendToPort("AB 012.34CDEF\r"));
    TickAfter(500);
    TickAfter(500);
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "1500, 012.34");
    EXPECT_EQ(form1->Y_Value->text(), QStringLiteral("12.340"));
    EXPECT_EQ(form1->LastValue, 12.34f);
}

TEST_F(RecorderTest, ClickOnTheChartRunsOneTick) {
    form1->StartRecordClick();
    clock.Advance(700);
    QTest::mouseClick(form1->Display, Qt::LeftButton);
    EXPECT_EQ(form1->PastTicks, "700");
}

}  // namespace
