// Record control: start, pause, resume and stop, the new screen, overwrite and time spans.

#include "core/break_normaliser.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "session/record_session.h"
#include "session/time_spans.h"

using core::IntToStr;
using core::StrToInt;

namespace app {

// With the overwrite box on, the button starts and stops records, and a stop sends the next one
// back to the chart's origin, over the earlier ones; with the box off, it starts one record and
// then pauses and resumes it.
void RecordSession::StartRecord() {
    const bool overwriteOn = Multi != "0";
    if (Mesure == "0") {
        if (overwriteOn || IdleTicks == "0")
            StartNewRecord(overwriteOn);
        else
            Resume();
    } else if (Mesure == "1") {
        if (overwriteOn)
            Stop();
        else
            Pause();
    }
}

// A port left open (a time span chosen while recording, or opened in the settings dialog)
// is closed first, so the new open is not refused by our own earlier connection. The trace
// starts at the record's first sample, wherever the last one ended.
void RecordSession::StartNewRecord(bool overwriteOn) {
    ClosePort();
    OpenPort();
    InitTicks = IntToStr(clock_.Now());
    PastTime = "0";
    Mesure = "1";
    IdleTicks = "0";
    Interval = "0";
    recordStartTime_ = inputs_.TimeOfDayText();
    const std::string header = RecordHeader(overwriteOn);
    DataStock.Add(header);
    recordHeaderDue_ = false;
    traceStartDue_ = true;
    TellStart(header, overwriteOn);
}

void RecordSession::Resume() {
    ClosePort();
    OpenPort();
    Mesure = "1";
    const core::Ticks init = StrToInt(InitTicks);
    const core::Ticks now = clock_.Now();
    InitTicks = IntToStr(core::TickSub(core::TickAdd(init, now), StrToInt(IdleTicks)));
    RemoveOwnPauseMark();
    Tell(RecordEvent::Resume);
}

// Only the stop mark of this record's own pause goes: an earlier record's "$" stays, so
// both records replay as they were taken.
void RecordSession::RemoveOwnPauseMark() {
    const int last = DataStock.Count() - 1;
    if (ownPauseMarkPending_ && last >= 0 && DataStock.Strings(last) == core::kStopMark)
        DataStock.Delete(last);
    ownPauseMarkPending_ = false;
}

// A load put other entries in the log while this record was taken or paused: the record goes
// on under a header of its own, so that a replay draws it. The header tells the record's own
// start, from which its elapsed times count.
void RecordSession::WriteDueRecordHeader() {
    if (!recordHeaderDue_) return;
    DataStock.Add(RecordHeader(Multi != "0"));
    recordHeaderDue_ = false;
}

// A file holding what the log holds, as a save of it and a load give it back, brings the same
// entries.
void RecordSession::TakeLoaded(core::RecordLog& loaded) {
    const bool sameEntries = core::NormalisesTo(DataStock.Text(), loaded.Text());
    DataStock.TakeLoaded(loaded);
    FollowLoadedLog(sameEntries);
}

void RecordSession::FollowLoadedLog(bool sameEntries) {
    if (sameEntries) return;
    ownPauseMarkPending_ = false;
    recordHeaderDue_ = true;
}

void RecordSession::Pause() {
    ClosePort();
    IdleTicks = IntToStr(clock_.Now());
    Mesure = "0";
    Tell(RecordEvent::Pause);
    DataStock.Add(core::kStopMark);
    ownPauseMarkPending_ = true;
}

// The record stops before its mark goes in, and the chart's origin waits for the mark: a log too
// full to take it leaves the record stopped and the next record drawn on from the last point.
void RecordSession::Stop() {
    ClosePort();
    InitTicks = IntToStr(clock_.Now());
    ResetRecording();
    Tell(RecordEvent::Stop);
    DataStock.Add(core::kStopMark);
    ReturnToOrigin();
}

// A stop, the span's end and a new screen leave the recorder idle with nothing paused.
void RecordSession::ResetRecording() {
    Mesure = "0";
    IdleTicks = "0";
    PastTime = "0";
}

// A record taken or paused ends here without a stop mark: the listener is told its stop.
void RecordSession::NewRecord() {
    if (Mesure == "1" || IdleTicks != "0") Tell(RecordEvent::Stop);
    ClosePort();
    ResetRecording();
    ReturnToOrigin();
    PastTicks = "0";
    ClearChart();
    DataStock.Clear();
    ownPauseMarkPending_ = false;
    recordHeaderDue_ = false;
    viewer_.ShowNotes(QStringLiteral("Sample&Condition"));
    canvas_.SetPenColor(core::Rgb(0, 0, 0));
}

void RecordSession::Overwrite(bool checked) {
    Multi = checked ? "1" : "0";
}

// A span chosen while recording is not applied, so the group goes back to the one in force.
// The record ends there, as the listener is told, unless it was paused before.
void RecordSession::TimeScale(int row) {
    if (Mesure != "0") {
        Mesure = "0";
        // A record paused before goes on at the next press as a resume: only the time from
        // now on is left out of its elapsed times.
        const bool pausedBefore = IdleTicks != "0";
        if (pausedBefore) IdleTicks = IntToStr(clock_.Now());
        Tell(pausedBefore ? RecordEvent::Pause : RecordEvent::Stop);
        viewer_.ShowSpanRow(spanRow_);
        return;
    }
    ApplyTimeSpan(row);
}

void RecordSession::ApplyTimeSpan(int row) {
    if (row < 0 || row >= static_cast<int>(kTimeSpans.size())) return;
    const TimeSpan& span = kTimeSpans[static_cast<std::size_t>(row)];
    spanRow_ = row;
    IntervalInit = span.reload;
    Interval = span.reload;
    TimeFull = span.fullSeconds;
    TimeDivisor = span.divisor;
}

std::string RecordSession::RecordHeader(bool overwriteOn) const {
    return core::RecordHeader({MemoText(), TimeFull, recordStartTime_, inputs_.RangeText()},
                              overwriteOn);
}

// The notes as the log keeps them: lines joined by CR LF.
std::string RecordSession::MemoText() const {
    return inputs_.NotesText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

}  // namespace app
