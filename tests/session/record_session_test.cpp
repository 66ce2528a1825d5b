// A record session records, pauses, resumes, ends at its span and replays with no widget: what
// the user typed comes from plain texts, and what it shows is kept as texts and counts.

#include <gtest/gtest.h>

#include <QTime>
#include <string>

#include "core/reply_layout.h"
#include "serial/meter_link.h"
#include "session/beeper.h"
#include "session/port_setup.h"
#include "session/record_session.h"
#include "session_fixture.h"
#include "shown_record.h"
#include "support/line_end.h"
#include "support/manual_clock.h"
#include "support/meter_sim_process.h"

namespace {

// A session on a meter of its own, which answers a while after each query, and a settable tick
// count standing at 1,000,000.
struct SessionBench {
    SessionBench() {
        testing_support::PointAt(line, meter.PortName());
        clock.timeOfDay = QTime(23, 59, 58);
        session.Create();
    }

    void TickAfter(std::uint32_t ms) {
        clock.Advance(ms);
        session.Tick();
    }

    // The next tick reads the answer to the query just sent, however late the meter ran.
    void SampleAfter(std::uint32_t ms) {
        TickAfter(ms);
        ASSERT_TRUE(port.WaitForArrival(core::reply_layout::kReplyWidth)) << "no answer";
    }

    testing_support::MeterSimProcess meter{
        {"--wave", "ramp:0:3:0.25", "--baud", "0", "--delay", "200"}};
    const testing_support::LineEnd port = testing_support::WatchPort(meter.PortName());
    testing_support::ManualClock clock{1'000'000};
    testing_support::CountingBeeper beeper;
    testing_support::ShownRecord shown;
    app::PortSetup line;
    app::RecordSession session{line, clock, beeper, shown, shown};
};

TEST(RecordSessionTest, RecordsFromTheMeterAndEndsAtItsSpanWithoutAnyWidget) {
    SessionBench bench;
    ASSERT_FALSE(bench.meter.PortName().empty());
    bench.session.TimeScale(0);
    bench.session.Tick();
    EXPECT_EQ(bench.shown.timeOfDay, QStringLiteral("23:59:58"));
    bench.session.StartRecord();
    for (int i = 0; i < 3; ++i)
        bench.SampleAfter(500);
    bench.SampleAfter(1'800'000);
    bench.TickAfter(500);

    const std::string& log = bench.session.DataStock.Text();
    EXPECT_TRUE(
        log.starts_with("試料 A\r\n20 ℃\nX_Axsis_Full(sec):1800\n23:59:58\n"
                        "DMM_Y_Axsis_Range:5mV\n\n@\r\n500,\r\n1000, 000.00\r\n"))
        << log;
    EXPECT_TRUE(log.ends_with("\r\n1801500, 000.50\r\n\n$\n\r\n")) << "ended by the span: " << log;
    EXPECT_EQ(bench.session.Mesure, "0");
    EXPECT_EQ(bench.shown.elapsed, QStringLiteral("0:30:1"));
    EXPECT_EQ(bench.shown.yValue, "10") << "0.50 of 5 mV";
    EXPECT_FALSE(bench.shown.indicator) << "four samples flip it four times";
    EXPECT_EQ(bench.beeper.beeps, 0) << "the half-hour span samples at every tick";
    EXPECT_GE(bench.shown.chartChanges, 5) << "the empty chart and every segment";
    EXPECT_NE(bench.line.Link().Port().State(), serial::HandleState::Open);
    EXPECT_TRUE(bench.shown.reports.isEmpty()) << bench.shown.reports.join(u'\n').toStdString();
}

TEST(RecordSessionTest, PausesAndResumesOneTraceAndKeepsTheSpanInForceWhileRecording) {
    SessionBench bench;
    bench.session.Overwrite(false);
    bench.session.StartRecord();
    bench.SampleAfter(500);
    bench.clock.Advance(1'000);
    bench.session.StartRecord();
    EXPECT_EQ(bench.session.Mesure, "0");
    EXPECT_EQ(bench.session.IdleTicks, "1001500");
    EXPECT_EQ(bench.session.DataStock.Strings(bench.session.DataStock.Count() - 1), "$");

    bench.clock.Advance(10'000);
    bench.session.StartRecord();
    EXPECT_EQ(bench.session.Mesure, "1");
    EXPECT_EQ(bench.session.InitTicks, "1010000") << "the pause is left out of the elapsed time";
    EXPECT_NE(bench.session.DataStock.Strings(bench.session.DataStock.Count() - 1), "$");

    bench.session.TimeScale(3);
    EXPECT_EQ(bench.session.Mesure, "0");
    EXPECT_EQ(bench.session.TimeScaleIndex(), 1);
    EXPECT_EQ(bench.session.TimeFull, "3600");
    EXPECT_EQ(bench.shown.spanRows, QStringList{QStringLiteral("1")}) << "the row in force shows";
}

TEST(RecordSessionTest, ReplaysEachRecordInTheNextPenAndTellsTheChartOnce) {
    SessionBench bench;
    core::RecordLog loaded;
    loaded.Restore(
        "X\r\nX_Axsis_Full(sec):60\r\n9:00:00\r\nDMM_Y_Axsis_Range:10mV\r\n\r\n@\r\n"
        "500, 001.00\r\n$\r\n"
        "Y\r\nX_Axsis_Full(sec):60\r\n9:01:00\r\nDMM_Y_Axsis_Range:10mV\r\n\r\n@\r\n"
        "500, 002.00\r\n1000, 003.00\r\n$\r\n");
    bench.session.TakeLoaded(loaded);
    const int before = bench.shown.chartChanges;
    bench.session.ReplayLog();
    EXPECT_EQ(bench.shown.chartChanges, before + 1);
    EXPECT_EQ(bench.shown.penRows, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(bench.session.PenColorIndex(), 2);
    EXPECT_EQ(bench.shown.yValue, "60") << "3.00 of the range typed, 5 mV";
    EXPECT_EQ(bench.session.LastX, 10);
}

}  // namespace
