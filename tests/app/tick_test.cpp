// The window shows what each tick changes in its fields, and its controls reach the record
// session; the state machine itself is tested on the session (tests/session).

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "recorder_fixture.h"

namespace {

using testing_support::RecorderTest;

// The range and the notes come from the fields; the time of day, the elapsed time, the Y value
// and the indicator show in them.
TEST_F(RecorderTest, ATickShowsTheTimeElapsedTimeAndYValueInTheFields) {
    ConnectMeter();
    form1->Range->setText(QStringLiteral("100"));
    form1->Memo1->setPlainText(QStringLiteral("notes"));
    form1->StartRecord->click();
    EXPECT_EQ(form1->Session().Mesure, "1");
    const bool indicator = form1->Indicater->isChecked();
    TickAfter(500);
    ASSERT_TRUE(meter.SendToPort("AB 012.34CDEF\r"));
    TickAfter(500);
    TickAfter(2'000);
    EXPECT_NE(form1->NowTime->text(), QStringLiteral("NowTime"));
    EXPECT_EQ(form1->PastTime2->text(), QStringLiteral("0:0:3"));
    EXPECT_EQ(form1->Y_Value->text(), QStringLiteral("12.340"));
    EXPECT_NE(form1->Indicater->isChecked(), indicator) << "three ticks flip it three times";
    EXPECT_TRUE(
        form1->Session().DataStock.Strings(0).starts_with("notes\nX_Axsis_Full(sec):3600\n"))
        << form1->Session().DataStock.Strings(0);
    EXPECT_TRUE(form1->Session().DataStock.Strings(0).ends_with("\nDMM_Y_Axsis_Range:100mV\n\n@"));
    form1->StartRecord->click();
    EXPECT_EQ(form1->Session().Mesure, "0");
}

// A click on a row reaches the session; a span refused while recording, and the pen a replay
// moves on to, show as the rows in force.
TEST_F(RecorderTest, TheRadioGroupsForwardTheirRowsAndShowTheRowsInForce) {
    RadioIn(form1->TimeScale, 0)->click();
    EXPECT_EQ(form1->Session().TimeScaleIndex(), 0);
    EXPECT_EQ(form1->Session().TimeFull, "1800");
    RadioIn(form1->PenColor, 3)->click();
    EXPECT_EQ(form1->Session().PenColorIndex(), 3);
    EXPECT_EQ(form1->Session().Chart().PenColor(), core::Rgb(255, 255, 0));

    form1->StartRecordClick();
    RadioIn(form1->TimeScale, 2)->click();
    EXPECT_EQ(form1->Session().TimeScaleIndex(), 0);
    EXPECT_TRUE(RadioIn(form1->TimeScale, 0)->isChecked());

    LoadLog("@\r\n1000, 001.00\r\n$\r\n");
    form1->Draw->click();
    EXPECT_EQ(form1->Session().PenColorIndex(), 4);
    EXPECT_TRUE(RadioIn(form1->PenColor, 4)->isChecked());
}

TEST_F(RecorderTest, TheOverwriteBoxForwardsItsState) {
    form1->OverWrite->click();
    EXPECT_EQ(form1->Session().Multi, "0");
    form1->OverWrite->click();
    EXPECT_EQ(form1->Session().Multi, "1");
}

TEST_F(RecorderTest, ClickOnTheChartRunsOneTick) {
    form1->StartRecordClick();
    clock.Advance(700);
    QTest::mouseClick(form1->Display, Qt::LeftButton);
    EXPECT_EQ(form1->Session().PastTicks, "700");
}

}  // namespace
