// Record control: the record button's two modes, the new screen and the time spans.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/text_conversion.h"
#include "recorder_fixture.h"

namespace {

using testing_support::RecorderTest;

constexpr const char* kNotesAtStart = "X axsis:10^-3 sec.\r\nSample&Condition\r\n";

TEST_F(RecorderTest, OverwriteOnClickWaitClickWritesHeaderSamplesAndStopMark) {
    ConnectMeter();
    form1->NowTime->setText(QStringLiteral("14:05:09"));
    form1->StartRecordClick();
    TickAfter(312);
    meter.Send("AB 000.51CDEF\r");
    TickAfter(500);
    TickAfter(500);
    form1->StartRecordClick();
    EXPECT_EQ(form1->DataStock.Text(), std::string(kNotesAtStart) +
                                           "\nX_Axsis_Full(sec):3600\n14:05:09\n"
                                           "DMM_Y_Axsis_Range:10mV\n\n@\r\n312,\r\n"
                                           "1312, 000.51\r\n$\r\n");
    EXPECT_EQ(form1->Mesure, "0");
    EXPECT_EQ(form1->IdleTicks, "0");
    EXPECT_EQ(form1->PastTime, "0");
    EXPECT_EQ(form1->LastX, 0);
    EXPECT_EQ(form1->LastValue, 0.0f);
    EXPECT_TRUE(meter.PortClosed());

    // A third click starts a second record, drawn again from the chart's left edge.
    form1->StartRecordClick();
    TickAfter(100);
    EXPECT_EQ(form1->PastTicks, "100");
    EXPECT_EQ(CountLines("\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@"), 1);
    EXPECT_EQ(form1->LastX, 1);
}

TEST_F(RecorderTest, HeaderBeforeTheFirstTickCarriesTheInitialTimeText) {
    form1->OverWrite->click();
    form1->StartRecordClick();
    EXPECT_EQ(form1->DataStock.Text(),
              std::string(kNotesAtStart) +
                  "\nX_Axsis_Full(sec)3600\nNowTime\nDMM_Y_Axsis_Range:10mV\n\n@\r\n");
}

TEST_F(RecorderTest, OverwriteOffPauseAndResumeLeaveThePausedTimeOut) {
    ConnectMeter();
    form1->OverWrite->click();
    ASSERT_EQ(form1->Multi, "0");
    form1->StartRecordClick();
    EXPECT_EQ(form1->InitTicks, core::IntToStr(kStart));
    TickAfter(500);
    form1->StartRecordClick();  // pause
    EXPECT_EQ(form1->IdleTicks, core::IntToStr(kStart + 500));
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "$");
    EXPECT_TRUE(meter.PortClosed());
    clock.Advance(10'000);
    form1->StartRecordClick();  // resume
    EXPECT_EQ(form1->Mesure, "1");
    EXPECT_EQ(form1->InitTicks, core::IntToStr(kStart + 10'000));
    EXPECT_EQ(form1->IdleTicks, core::IntToStr(kStart + 500));
    EXPECT_EQ(CountLines("$"), 0);
    EXPECT_FALSE(meter.PortClosed());
    TickAfter(500);  // countdown where the pause left it
    TickAfter(500);
    EXPECT_EQ(form1->PastTicks, "1500");
}

// Only this record's own pause mark goes; an earlier record's stop mark stays.
TEST_F(RecorderTest, ResumeKeepsAnEarlierRecordsStopMark) {
    form1->StartRecordClick();  // overwrite on: a record ended by its stop mark
    TickAfter(500);
    form1->StartRecordClick();
    form1->OverWrite->click();
    form1->StartRecordClick();  // fresh start with overwrite off
    TickAfter(500);
    form1->StartRecordClick();  // pause
    ASSERT_EQ(CountLines("$"), 2);
    const int earlierStop = form1->DataStock.IndexOf("$");
    form1->StartRecordClick();  // resume
    EXPECT_EQ(CountLines("$"), 1);
    EXPECT_EQ(form1->DataStock.IndexOf("$"), earlierStop);
    EXPECT_EQ(form1->DataStock.Strings(form1->DataStock.Count() - 1), "500,");
}

TEST_F(RecorderTest, ResumeAfterALoadDeletesNothing) {
    form1->OverWrite->click();
    form1->StartRecordClick();
    form1->StartRecordClick();   // pause
    LoadLog("header\r\n$\r\n");  // ends in a "$" that is not this pause's mark
    form1->StartRecordClick();   // resume
    EXPECT_EQ(form1->DataStock.Text(), "header\r\n$\r\n");
}

TEST_F(RecorderTest, TimeSpanChosenWhileRecordingStopsSamplingAndKeepsTheSpanInForce) {
    ConnectMeter();
    form1->StartRecordClick();
    TickAfter(500);
    const std::string log = form1->DataStock.Text();
    ChooseTimeSpan(0);
    EXPECT_EQ(form1->Mesure, "0");
    EXPECT_EQ(form1->TimeFull, "3600");
    EXPECT_EQ(form1->IntervalInit, "1");
    EXPECT_EQ(form1->TimeDivisor, 66);
    EXPECT_EQ(form1->TimeScaleIndex(), 1);  // the group shows the span in force
    EXPECT_FALSE(meter.PortClosed());
    TickAfter(500);
    EXPECT_EQ(form1->DataStock.Text(), log);

    // The next start closes the port left open, so its own open succeeds.
    form1->StartRecordClick();
    EXPECT_EQ(form2->ERROR_MESS->text(), QString());
    TickAfter(500);
    EXPECT_EQ(meter.Receive(), "DD");

    form1->StartRecordClick();  // stop
    ChooseTimeSpan(0);          // idle: applies
    EXPECT_EQ(form1->TimeFull, "1800");
    EXPECT_EQ(form1->TimeScaleIndex(), 0);
}

TEST_F(RecorderTest, TwentyFourHoursWhileIdle) {
    ChooseTimeSpan(4);
    EXPECT_EQ(form1->IntervalInit, "23");
    EXPECT_EQ(form1->Interval, "23");
    EXPECT_EQ(form1->TimeFull, "86400");
    EXPECT_EQ(form1->TimeDivisor, 1464);
}

TEST_F(RecorderTest, NewScreenWhileRecordingResetsWithoutAMark) {
    ConnectMeter();
    RadioIn(form1->PenColor, 3)->click();
    form1->StartRecordClick();
    TickAfter(2500);
    const QString shown = form1->PastTime2->text();
    form1->NewRecordClick();
    EXPECT_TRUE(meter.PortClosed());
    EXPECT_EQ(form1->Mesure, "0");
    EXPECT_EQ(form1->DataStock.Count(), 0);
    EXPECT_EQ(form1->PastTicks, "0");
    EXPECT_EQ(form1->PastTime, "0");
    EXPECT_EQ(form1->PastTime2->text(), shown);
    EXPECT_EQ(form1->Memo1->toPlainText(), QStringLiteral("Sample&Condition"));
    EXPECT_EQ(form1->Chart().PenColor(), core::Rgb(0, 0, 0));
    EXPECT_EQ(form1->PenColorIndex(), 3);
    EXPECT_EQ(form1->LastX, 0);
    EXPECT_EQ(form1->Chart().Pixel(100, 200), core::Rgb(255, 255, 255));

    form1->StartRecordClick();
    EXPECT_EQ(form1->DataStock.Strings(0), "Sample&Condition\nX_Axsis_Full(sec):3600\n" +
                                               form1->NowTime->text().toStdString() +
                                               "\nDMM_Y_Axsis_Range:10mV\n\n@");
}

TEST_F(RecorderTest, OverwriteBoxChangesOnlyTheMode) {
    form1->StartRecordClick();
    form1->OverWrite->click();
    EXPECT_EQ(form1->Multi, "0");
    EXPECT_EQ(form1->Mesure, "1");
    form1->StartRecordClick();  // now read as a pause
    EXPECT_NE(form1->IdleTicks, "0");
    form1->OverWrite->click();
    EXPECT_EQ(form1->Multi, "1");
    form1->StartRecordClick();  // idle with overwrite on: a new record with a header
    EXPECT_EQ(form1->Mesure, "1");
    EXPECT_EQ(form1->IdleTicks, "0");
}

}  // namespace
