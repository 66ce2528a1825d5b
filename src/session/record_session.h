#pragma once
// The record as an object of its own: its state, its log, its chart and the line it samples.
//
// How the parts fit: the 500 ms tick (Tick) asks the line to the meter (the PortSetup's link)
// to send the query and read the reply, turns the reply into a percent (core/reading), draws
// the segment on the chart surface (core/canvas) and appends the sample line to the record log
// (core/record_log). A start or resume opens the port with the setup's settings. The record
// control (StartRecord, NewRecord, Overwrite, TimeScale) moves the recorder between idle,
// recording and paused. What the user typed is read through RecordInputs, and every change
// that shows is told to a RecordViewer: the main window, or the record without a window.
// Errors are raised and end the operation that raised them; whoever calls reports them.
//
// The record's state lives as texts, converted on every use. The chart's state (the x divisor,
// the last point, the pen colour row and the time span row in force) is held as numbers.

#include <cstdint>
#include <string>

#include "core/canvas.h"
#include "core/reading.h"
#include "core/record_log.h"
#include "session/beeper.h"
#include "session/clock.h"
#include "session/port_setup.h"
#include "session/port_watch.h"
#include "session/record_listener.h"
#include "session/record_view.h"

namespace app {

class RecordSession {
public:
    RecordSession(PortSetup& line, Clock& clock, Beeper& beeper, RecordInputs& inputs,
                  RecordViewer& viewer);
    RecordSession(const RecordSession&) = delete;
    RecordSession& operator=(const RecordSession&) = delete;

    // The state texts, which only the recorder writes.
    std::string PastTime = "0";
    std::string X_Value = "0";
    std::string PastTicks = "0";
    std::string InitTicks = "0";
    std::string IdleTicks = "0";
    std::string IntervalInit = "1";
    std::string Interval = "1";
    std::string TimeFull = "3600";
    std::string Mesure = "0";
    std::string Multi = "1";
    std::string VoltageValue = "0";

    // The record log.
    core::RecordLog DataStock;

    // The chart's x divisor and the last plotted point.
    std::int32_t TimeDivisor = 66;
    std::int32_t LastX = 0;
    float LastValue = 0.0f;

    // The empty chart, a black pen and an empty log, as at the start.
    void Create();
    void Tick();
    // The record button: start, pause, resume or stop.
    void StartRecord();
    // Ends whatever goes on and empties the chart and the log; the caller asks first.
    void NewRecord();
    void Overwrite(bool checked);
    // A row of the time span group chosen.
    void TimeScale(int row);
    // The log takes the entries of a file loaded; a record taken or paused goes on after them.
    void TakeLoaded(core::RecordLog& loaded);
    void ReplayLog();
    // Draws a log restored after a crash as a replay of it, saved and loaded, would.
    void ShowRestoredRecord();

    std::string FormatElapsed() const;
    void ToggleIndicator();
    float QueryMeter();
    void OpenPort();
    void ClosePort();
    // Converts the reply, shows its percent and leaves the reply as the reading the log keeps.
    float ReadingToPercent(std::string& reply);
    // Shows the converted reading's percent and gives it.
    float ShownPercent(const core::ConvertedReading& converted);
    void ClearChart();
    std::int32_t ValueToY(float value) const;
    void PlotSegment(std::int32_t x, float value);
    // Sets the pen to the colour of this row of the pen colour group; nothing for other rows.
    void ApplyPenColor(int row);
    void LogSample(const std::string& ticks, const std::string& reading);

    int PenColorIndex() const { return penRow_; }
    // Makes a row of the pen colour group the one in force and takes its colour; other
    // indices change nothing.
    void SetPenColorIndex(int index);
    int TimeScaleIndex() const { return spanRow_; }
    const core::Canvas& Chart() const { return canvas_; }
    RecordViewer& Viewer() { return viewer_; }
    // Who is told of the record's start, samples and events besides the log; none by default.
    void SetListener(RecordListener* listener) { listener_ = listener; }

private:
    void SpanEnd();
    void CountDown();
    void TakeSample();
    // A new record under its header; the overwrite box's state goes into the header.
    void StartNewRecord(bool overwriteOn);
    void Resume();
    void Pause();
    void Stop();
    void ResetRecording();
    // The next segment starts at the chart's origin.
    void ReturnToOrigin();
    // The next segment starts at this point, the first of a record: no line leads to it.
    void BeginTrace(std::int32_t x, float value);
    void RemoveOwnPauseMark();
    void WriteDueRecordHeader();
    void FollowLoadedLog(bool sameEntries);
    void ApplyTimeSpan(int row);
    std::string RecordHeader(bool overwriteOn) const;
    std::string MemoText() const;
    void RedrawChart();
    void Replay(const core::RecordLog& log);
    void TellStart(const std::string& header, bool overwriteOn);
    void TellSample();
    void Tell(RecordEvent event);

    PortSetup& line_;
    Clock& clock_;
    Beeper& beeper_;
    RecordInputs& inputs_;
    RecordViewer& viewer_;
    core::Canvas canvas_;
    int penRow_ = 0;
    int spanRow_ = 1;
    // The stop mark written by the pause in force, until a resume, a load of other entries or
    // an empty log.
    bool ownPauseMarkPending_ = false;
    // A record was started and has drawn no point yet.
    bool traceStartDue_ = false;
    // A load replaced the log under a record that is taken or paused; its next sample needs a
    // header.
    bool recordHeaderDue_ = false;
    // A replay draws: the viewer is told once it is over.
    bool chartHeld_ = false;
    // The time of day the record in progress started at, as its header shows it.
    std::string recordStartTime_;
    // Reports port trouble in a record and brings a lost line back.
    PortWatch portWatch_;
    RecordListener* listener_ = nullptr;
};

}  // namespace app
