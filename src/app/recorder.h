#pragma once
// The main window of the recorder and the owner of its state.
//
// How the parts fit: the 500 ms tick (Timer1Timer) asks the line to the meter (app::MeterLine:
// the serial::MeterLink and the port settings the settings dialog TForm2 feeds) to send the
// query and read the reply, turns the reply into a percent (core/reading), draws the segment on
// the chart surface (core/canvas, shown by ChartDisplay) and appends the sample line to the
// record log (core/record_log). A start or resume opens the port with the line's settings,
// which it keeps whether the dialog has been built or not. The record button, the new-screen
// button, the overwrite box and the time span group move the recorder between idle, recording
// and paused. Every handler runs through app::RunGuarded, so an error it raises ends it and
// reaches the error report.
//
// The record's state lives as texts: shown fields are widgets, hidden ones are byte strings,
// and numbers are converted on every use. The chart's state (the x divisor, the last point, the
// pen colour row and the time span row in force) is held as numbers; the two radio groups only
// show the rows.

#include <QTime>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/beeper.h"
#include "app/meter_line.h"
#include "app/port_watch.h"
#include "core/canvas.h"
#include "core/record_log.h"
#include "core/tick_clock.h"

class QButtonGroup;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintDialog;
class QPushButton;
class QRadioButton;
class QTimer;
class TForm2;

namespace app {
class ChartDisplay;
class DataFileDialog;
}  // namespace app

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // On the line to the meter of the settings window given.
    TForm1(TForm2& form2, core::TickClock& clock, app::Beeper& beeper, QWidget* parent = nullptr);
    // On the program's line, with the settings window it shows built when it is first asked for.
    TForm1(app::MeterLine& line, std::function<TForm2&()> settingsWindow, core::TickClock& clock,
           app::Beeper& beeper, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shown fields and controls, each named as its widget's object name.
    QRadioButton* Indicater;
    QLabel* Label5;
    QLineEdit* NowTime;
    QLabel* Label2;
    QLineEdit* Y_Value;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* StartRecord;
    QCheckBox* OverWrite;
    QLabel* Label3;
    QLineEdit* PastTime2;
    QLabel* L_Range;
    QLineEdit* Range;
    QLabel* L_unit;
    QPushButton* SaveData;
    QPushButton* ReadData;
    QPushButton* PrintWindow;
    app::ChartDisplay* Display;
    QPushButton* Draw;
    QGroupBox* PenColor;
    QGroupBox* TimeScale;
    QPushButton* NewRecord;
    QPushButton* SetRs;
    QPushButton* BitBtn1;
    QTimer* Timer1;

    // Hidden fields: texts that only the recorder writes.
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

    // Event handlers.
    void FormCreate();
    void Timer1Timer();
    void StartRecordClick();
    void NewRecordClick();
    void OverWriteClick();
    void TimeScaleClick(int row);
    void PenColorClick(int row);
    void SaveDataClick();
    void ReadDataClick();
    void DrawClick();
    void PrintWindowClick();
    void SetRsClick();

    // Operations.
    std::string FormatElapsed() const;
    void ToggleIndicator();
    float QueryMeter();
    void OpenPort();
    void ClosePort();
    // Converts the reply, shows its percent and leaves the reply as the reading the log keeps.
    float ReadingToPercent(std::string& reply);
    void ClearChart();
    std::int32_t ValueToY(float value) const;
    void PlotSegment(std::int32_t x, float value);
    // Sets the pen to the colour of this row of the pen colour group; nothing for other rows.
    void ApplyPenColor(int row);
    void LogSample(const std::string& ticks, const std::string& reading);
    void ReplayLog();
    // Draws a log restored after a crash as a replay of it, saved and loaded, would.
    void ShowRestoredRecord();

    // The pen colour row in force and the time span row in force; the groups show them.
    int PenColorIndex() const { return penRow_; }
    // Makes a row of the pen colour group the one in force and takes its colour; other
    // indices change nothing.
    void SetPenColorIndex(int index);
    int TimeScaleIndex() const { return spanRow_; }

    const core::Canvas& Chart() const { return canvas_; }
    void ShowYValue(const std::string& text);
    // The data file dialogs, made at their first use: building them costs start-up time.
    app::DataFileDialog& SaveDialog1();
    app::DataFileDialog& OpenDialog1();

    // The time of day the tick shows. Tests replace it.
    std::function<QTime()> CurrentTime = [] { return QTime::currentTime(); };
    // Runs a modal dialog and tells whether the user confirmed it. Tests replace it.
    std::function<bool(QDialog&)> ExecDialog;
    // Asks whether unsaved entries may be discarded, before closing, a new screen or a load:
    // Save, Discard or Cancel.
    std::function<int()> AskDiscardUnsaved;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildPenColor();
    void BuildTimeScale();
    void BindHandlers();
    void SetTabOrder();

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
    void ShowSpanInForce();

    std::string RecordHeader(bool overwriteOn) const;
    std::string RangeText() const;
    std::string MemoText() const;
    void RedrawChart();
    void Replay(const core::RecordLog& log);
    bool ConfirmDiscardUnsaved();
    // The save dialog; offerCsv adds the CSV export to its file types.
    void RunSaveDialog(bool offerCsv);
    void ReportCutLoad(const std::string& path) const;

    app::MeterLine& line_;
    std::function<TForm2&()> settingsWindow_;
    core::TickClock& clock_;
    app::Beeper& beeper_;
    core::Canvas canvas_;
    QButtonGroup* penColorGroup_;
    QButtonGroup* timeScaleGroup_;
    int penRow_ = 0;
    int spanRow_ = 1;
    app::DataFileDialog* saveDialog_ = nullptr;
    app::DataFileDialog* openDialog_ = nullptr;
    // The stop mark written by the pause in force, until a resume, a load of other entries or
    // an empty log.
    bool ownPauseMarkPending_ = false;
    // A record was started and has drawn no point yet.
    bool traceStartDue_ = false;
    // A load replaced the log under a record that is taken or paused; its next sample needs a
    // header.
    bool recordHeaderDue_ = false;
    // The time of day the record in progress started at, as its header shows it.
    std::string recordStartTime_;
    // Reports port trouble in a record and brings a lost line back.
    app::PortWatch portWatch_{line_.Link()};
};
