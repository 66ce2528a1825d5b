// Record control: the record button's two modes, the new screen and the time spans.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <vector>

#include "core/replay.h"
#include "core/text_conversion.h"
#include "recorder_fixture.h"
#include "support/case_name.h"

namespace {

using testing_support::RecorderTest;

constexpr const char* kNotesAtStart = "X axsis:10^-3 sec.\r\nSample&Condition\r\n";

TEST_F(RecorderTest, OverwriteOnClickWaitClickWritesHeaderSamplesAndStopMark) {
    ConnectMeter();
    form1->NowTime->setText(QStringLiteral("14:05:09"));
    form1->StartRecordClick();
    TickAfter(312);
    ASSERT_TRUE(meter.SendToPort("AB 000.51CDEF\r"));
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
    EXPECT_EQ(form1->TimeScaleIndex(), 1);
    EXPECT_TRUE(RadioIn(form1->TimeScale, 1)->isChecked());  // the group shows the span in force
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
    EXPECT_TRUE(RadioIn(form1->TimeScale, 0)->isChecked());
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

// Sequences of clicks, ticks and file operations, each judged by what a replay of the saved
// log draws: how many samples each record holds, with nothing left hidden after a mark and
// elapsed times that never go back within a record.
enum class Step {
    kOverwriteOff,
    kHalfHour,  // "30分": every tick samples
    kTwoHours,  // "２時間"
    kPress,     // the record button
    kTick,      // the meter's reply waits whenever the tick samples
    kWait,      // 5 s pass
    kLongWait,  // 2,000 s pass
    kSave,
    kLoadSaved,
    kLoadOther,  // a file holding one record of one sample
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::size_t> samplesPerRecord;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

// Collects the elapsed times of every replayed record.
class ReplayedRecords : public core::ReplayTarget {
public:
    void NextRecord() override { records.emplace_back(); }
    void PlotSample(std::int32_t milliseconds, const std::string&) override {
        if (records.empty()) records.emplace_back();
        records.back().push_back(milliseconds);
    }
    std::vector<std::vector<std::int32_t>> records;
};

class RecordSequence : public RecorderTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void Run(Step step) {
        switch (step) {
            case Step::kOverwriteOff:
                return form1->OverWrite->click();
            case Step::kHalfHour:
                return ChooseTimeSpan(0);
            case Step::kTwoHours:
                return ChooseTimeSpan(2);
            case Step::kPress:
                return form1->StartRecordClick();
            case Step::kTick:
                if (SamplesNext()) {
                    EXPECT_TRUE(meter.SendToPort("AB 000.51CDEF\r"));
                }
                return TickAfter(500);
            case Step::kWait:
                return clock.Advance(5'000);
            case Step::kLongWait:
                return clock.Advance(2'000'000);
            case Step::kSave:
                return Save(TempPath(QStringLiteral("saved.dat")));
            case Step::kLoadSaved:
                ChooseFileNext(TempPath(QStringLiteral("saved.dat")));
                return form1->ReadDataClick();
            case Step::kLoadOther:
                return LoadLog("notes\r\n@\r\n1000, 000.10\r\n$\r\n");
        }
    }

    bool SamplesNext() const {
        using core::StrToInt;
        return form1->Mesure == "1" && StrToInt(form1->Interval) <= 0 &&
               StrToInt(form1->PastTime) <= StrToInt(form1->TimeFull);
    }

    void Save(const QString& path) {
        ChooseFileNext(path);
        form1->SaveDataClick();
    }

    static int CountSampleLines(const core::RecordLog& log) {
        int n = 0;
        for (int i = 0; i < log.Count(); ++i) {
            const std::string line = log.Strings(i);
            const std::size_t comma = line.find(',');
            n += comma != std::string::npos && comma > 0 &&
                 line.find_first_not_of("-0123456789") == comma;
        }
        return n;
    }
};

TEST_P(RecordSequence, ReplayDrawsEverySampleInOrder) {
    ConnectMeter();
    for (const Step step : GetParam().steps)
        Run(step);
    const QString path = TempPath(QStringLiteral("final.dat"));
    Save(path);
    core::RecordLog reloaded;
    reloaded.LoadFromFile(path.toStdString());
    ReplayedRecords replayed;
    core::ReplayLines(reloaded, replayed);

    std::vector<std::size_t> sizes;
    std::size_t drawn = 0;
    for (const auto& record : replayed.records) {
        sizes.push_back(record.size());
        drawn += record.size();
        EXPECT_TRUE(std::is_sorted(record.begin(), record.end()))
            << ::testing::PrintToString(record);
    }
    EXPECT_EQ(sizes, GetParam().samplesPerRecord);
    EXPECT_EQ(drawn, static_cast<std::size_t>(CountSampleLines(reloaded)))
        << form1->DataStock.Text();
}

using S = Step;

INSTANTIATE_TEST_SUITE_P(
    Sequences, RecordSequence,
    ::testing::Values(
        // A span chosen while recording a record resumed before: the next press resumes.
        SequenceCase{
            "ResumeAfterASpanChoice",
            {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress, S::kWait,
             S::kPress, S::kTick, S::kTick, S::kTwoHours, S::kWait, S::kPress, S::kTick, S::kTick},
            {6}},
        // Without a pause before, the next press starts a record of its own.
        SequenceCase{"FreshStartAfterASpanChoice",
                     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kTwoHours,
                      S::kWait, S::kPress, S::kTick, S::kTick},
                     {2, 2}},
        // A record left at 2,001 s, then the 1,800 s span: the next record starts at 0.
        SequenceCase{"NewRecordAfterALongOne",
                     {S::kPress, S::kTick, S::kLongWait, S::kTick, S::kTick, S::kTwoHours,
                      S::kHalfHour, S::kPress, S::kTick, S::kTick},
                     {2, 2}},
        SequenceCase{"PauseAndResume",
                     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress,
                      S::kWait, S::kPress, S::kTick, S::kTick},
                     {4}},
        SequenceCase{"SaveDuringThePause",
                     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress,
                      S::kSave, S::kPress, S::kTick, S::kTick},
                     {4}},
        SequenceCase{"SavedFileLoadedDuringThePause",
                     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress,
                      S::kSave, S::kLoadSaved, S::kPress, S::kTick, S::kTick},
                     {4}},
        SequenceCase{"OtherFileLoadedDuringThePause",
                     {S::kOverwriteOff, S::kHalfHour, S::kPress, S::kTick, S::kTick, S::kPress,
                      S::kLoadOther, S::kPress, S::kTick, S::kTick},
                     {1, 2}},
        SequenceCase{"OtherFileLoadedWhileRecording",
                     {S::kHalfHour, S::kPress, S::kTick, S::kLoadOther, S::kTick, S::kTick},
                     {1, 2}}),
    testing_support::CaseName());

}  // namespace
