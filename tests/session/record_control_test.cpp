// Record control: the record button's two modes, the new screen and the time spans.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/replay.h"
#include "core/text_conversion.h"
#include "session_fixture.h"
#include "support/case_name.h"

namespace {

using testing_support::SessionTest;

constexpr const char* kNotesAtStart = "X axsis:10^-3 sec.\r\nSample&Condition\r\n";

TEST_F(SessionTest, OverwriteOnClickWaitClickWritesHeaderSamplesAndStopMark) {
    ConnectMeter();
    shown.timeOfDay = QStringLiteral("14:05:09");
    session.StartRecord();
    TickAfter(312);
    ASSERT_TRUE(meter.SendToPort("AB 000.51CDEF\r"));
    TickAfter(500);
    TickAfter(500);
    session.StartRecord();
    EXPECT_EQ(session.DataStock.Text(), std::string(kNotesAtStart) +
                                            "\nX_Axsis_Full(sec):3600\n14:05:09\n"
                                            "DMM_Y_Axsis_Range:10mV\n\n@\r\n312,\r\n"
                                            "1312, 000.51\r\n$\r\n");
    EXPECT_EQ(session.Mesure, "0");
    EXPECT_EQ(session.IdleTicks, "0");
    EXPECT_EQ(session.PastTime, "0");
    EXPECT_EQ(session.LastX, 0);
    EXPECT_EQ(session.LastValue, 0.0f);
    EXPECT_TRUE(meter.PortClosed());

    // A third click starts a second record, drawn again from the chart's left edge.
    session.StartRecord();
    TickAfter(100);
    EXPECT_EQ(session.PastTicks, "100");
    EXPECT_EQ(CountLines("\nX_Axsis_Full(sec):3600\n14:05:09\nDMM_Y_Axsis_Range:10mV\n\n@"), 1);
    EXPECT_EQ(session.LastX, 1);
}

TEST_F(SessionTest, HeaderBeforeTheFirstTickCarriesTheInitialTimeText) {
    session.Overwrite(false);
    session.StartRecord();
    EXPECT_EQ(session.DataStock.Text(),
              std::string(kNotesAtStart) +
                  "\nX_Axsis_Full(sec)3600\nNowTime\nDMM_Y_Axsis_Range:10mV\n\n@\r\n");
}

TEST_F(SessionTest, OverwriteOffPauseAndResumeLeaveThePausedTimeOut) {
    ConnectMeter();
    session.Overwrite(false);
    ASSERT_EQ(session.Multi, "0");
    session.StartRecord();
    EXPECT_EQ(session.InitTicks, core::IntToStr(kStart));
    TickAfter(500);
    session.StartRecord();  // pause
    EXPECT_EQ(session.IdleTicks, core::IntToStr(kStart + 500));
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "$");
    EXPECT_TRUE(meter.PortClosed());
    clock.Advance(10'000);
    session.StartRecord();  // resume
    EXPECT_EQ(session.Mesure, "1");
    EXPECT_EQ(session.InitTicks, core::IntToStr(kStart + 10'000));
    EXPECT_EQ(session.IdleTicks, core::IntToStr(kStart + 500));
    EXPECT_EQ(CountLines("$"), 0);
    EXPECT_FALSE(meter.PortClosed());
    TickAfter(500);  // countdown where the pause left it
    TickAfter(500);
    EXPECT_EQ(session.PastTicks, "1500");
}

// Only this record's own pause mark goes; an earlier record's stop mark stays.
TEST_F(SessionTest, ResumeKeepsAnEarlierRecordsStopMark) {
    session.StartRecord();  // overwrite on: a record ended by its stop mark
    TickAfter(500);
    session.StartRecord();
    session.Overwrite(false);
    session.StartRecord();  // fresh start with overwrite off
    TickAfter(500);
    session.StartRecord();  // pause
    ASSERT_EQ(CountLines("$"), 2);
    const int earlierStop = session.DataStock.IndexOf("$");
    session.StartRecord();  // resume
    EXPECT_EQ(CountLines("$"), 1);
    EXPECT_EQ(session.DataStock.IndexOf("$"), earlierStop);
    EXPECT_EQ(session.DataStock.Strings(session.DataStock.Count() - 1), "500,");
}

TEST_F(SessionTest, ResumeAfterALoadDeletesNothing) {
    session.Overwrite(false);
    session.StartRecord();
    session.StartRecord();       // pause
    LoadLog("header\r\n$\r\n");  // ends in a "$" that is not this pause's mark
    session.StartRecord();       // resume
    EXPECT_EQ(session.DataStock.Text(), "header\r\n$\r\n");
}

TEST_F(SessionTest, TimeSpanChosenWhileRecordingStopsSamplingAndKeepsTheSpanInForce) {
    ConnectMeter();
    session.StartRecord();
    TickAfter(500);
    const std::string log = session.DataStock.Text();
    ChooseTimeSpan(0);
    EXPECT_EQ(session.Mesure, "0");
    EXPECT_EQ(session.TimeFull, "3600");
    EXPECT_EQ(session.IntervalInit, "1");
    EXPECT_EQ(session.TimeDivisor, 66);
    EXPECT_EQ(session.TimeScaleIndex(), 1);
    EXPECT_EQ(shown.spanRows, QStringList{QStringLiteral("1")});  // the span in force shows
    EXPECT_FALSE(meter.PortClosed());
    TickAfter(500);
    EXPECT_EQ(session.DataStock.Text(), log);

    // The next start closes the port left open, so its own open succeeds.
    session.StartRecord();
    EXPECT_EQ(steps.last, QString());
    TickAfter(500);
    EXPECT_EQ(meter.Receive(), "DD");

    session.StartRecord();  // stop
    ChooseTimeSpan(0);      // idle: applies
    EXPECT_EQ(session.TimeFull, "1800");
    EXPECT_EQ(session.TimeScaleIndex(), 0);
    EXPECT_EQ(shown.spanRows, QStringList{QStringLiteral("1")}) << "nothing moves the row back";
}

TEST_F(SessionTest, TwentyFourHoursWhileIdle) {
    ChooseTimeSpan(4);
    EXPECT_EQ(session.IntervalInit, "23");
    EXPECT_EQ(session.Interval, "23");
    EXPECT_EQ(session.TimeFull, "86400");
    EXPECT_EQ(session.TimeDivisor, 1464);
}

TEST_F(SessionTest, NewScreenWhileRecordingResetsWithoutAMark) {
    ConnectMeter();
    session.SetPenColorIndex(3);
    session.StartRecord();
    TickAfter(2500);
    const QString elapsed = shown.elapsed;
    session.NewRecord();
    EXPECT_TRUE(meter.PortClosed());
    EXPECT_EQ(session.Mesure, "0");
    EXPECT_EQ(session.DataStock.Count(), 0);
    EXPECT_EQ(session.PastTicks, "0");
    EXPECT_EQ(session.PastTime, "0");
    EXPECT_EQ(shown.elapsed, elapsed);
    EXPECT_EQ(shown.notes, QStringLiteral("Sample&Condition"));
    EXPECT_EQ(session.Chart().PenColor(), core::Rgb(0, 0, 0));
    EXPECT_EQ(session.PenColorIndex(), 3);
    EXPECT_EQ(session.LastX, 0);
    EXPECT_EQ(session.Chart().Pixel(100, 200), core::Rgb(255, 255, 255));

    session.StartRecord();
    EXPECT_EQ(session.DataStock.Strings(0), "Sample&Condition\nX_Axsis_Full(sec):3600\n" +
                                                shown.timeOfDay.toStdString() +
                                                "\nDMM_Y_Axsis_Range:10mV\n\n@");
}

TEST_F(SessionTest, OverwriteBoxChangesOnlyTheMode) {
    session.StartRecord();
    session.Overwrite(false);
    EXPECT_EQ(session.Multi, "0");
    EXPECT_EQ(session.Mesure, "1");
    session.StartRecord();  // now read as a pause
    EXPECT_NE(session.IdleTicks, "0");
    session.Overwrite(true);
    EXPECT_EQ(session.Multi, "1");
    session.StartRecord();  // idle with overwrite on: a new record with a header
    EXPECT_EQ(session.Mesure, "1");
    EXPECT_EQ(session.IdleTicks, "0");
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

class RecordSequence : public SessionTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void Run(Step step) {
        switch (step) {
            case Step::kOverwriteOff:
                return session.Overwrite(false);
            case Step::kHalfHour:
                return ChooseTimeSpan(0);
            case Step::kTwoHours:
                return ChooseTimeSpan(2);
            case Step::kPress:
                return session.StartRecord();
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
                return SaveLog(TempPath("saved.dat"));
            case Step::kLoadSaved:
                return LoadFile(TempPath("saved.dat"));
            case Step::kLoadOther:
                return LoadLog("notes\r\n@\r\n1000, 000.10\r\n$\r\n");
        }
    }

    bool SamplesNext() const {
        using core::StrToInt;
        return session.Mesure == "1" && StrToInt(session.Interval) <= 0 &&
               StrToInt(session.PastTime) <= StrToInt(session.TimeFull);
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
    const std::string path = TempPath("final.dat");
    SaveLog(path);
    core::RecordLog reloaded;
    reloaded.LoadFromFile(path);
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
        << session.DataStock.Text();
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
