#pragma once
// A record taken without a window: a record session on the program's line, with the settings
// given as the window's fields would hold them once typed, records exactly as the window would
// by hand. The record runs to its time span's end, or to a termination signal, which stops it
// as the record button would; it is saved to its file every minute and at the end. Port
// trouble, errors and progress go to a status stream.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/status_output.h"
#include "session/beeper.h"
#include "session/clock.h"
#include "session/port_setup.h"
#include "session/record_session.h"
#include "session/record_view.h"

namespace app {

class ErrorReport;

// The notes as the window's notes field gives them back once they are typed into it: every
// line break (CR LF, CR, LF, the paragraph and line separators) a "\n", a no-break space a space.
QString NotesAsShown(QString notes);

class HeadlessRecording : public QObject, private RecordInputs, private RecordViewer {
public:
    static constexpr int kSaveIntervalMs = 60'000;
    static constexpr int kProgressIntervalMs = 10'000;

    HeadlessRecording(ErrorReport& report, PortSetup& line, Clock& clock, HeadlessSettings settings,
                      StatusOutput& status);
    ~HeadlessRecording() override;

    RecordSession& Session() { return session_; }

    // Gives the settings to the line and the session.
    void ApplySettings();
    // Opens the port once, as the settings window's Open does, and closes it again: the report
    // of the step that failed, or nothing when every step worked.
    std::optional<QString> PortTrouble();
    // Presses the record button and starts the 500 ms tick; the message loop is ended when the
    // time span is over.
    void Start();
    // After the message loop: stops a record still taken and saves. The program's exit status.
    int Finish();

    // The progress line: elapsed time, samples so far, the last reading, and the part given.
    QString ProgressText() const;
    // A part the progress line ends with (the store's state, say).
    void SetProgressPart(std::function<QString()> part) { progressPart_ = std::move(part); }

private:
    class SilentBeeper : public Beeper {
    public:
        void Beep() override {}
    };

    void OnTick();
    bool Save();

    std::string RangeText() const override { return range_; }
    QString NotesText() const override { return notes_; }
    std::string TimeOfDayText() const override { return timeOfDay_; }
    void ShowTimeOfDay(const QString& text) override { timeOfDay_ = text.toStdString(); }
    void ShowElapsed(const QString&) override {}
    void ShowYValue(const std::string&) override {}
    void FlipIndicator() override {}
    void ShowNotes(const QString& text) override { notes_ = text; }
    void ShowSpanRow(int) override {}
    void ShowPenRow(int) override {}
    void ChartChanged() override {}
    void Report(const QString& message) override;

    ErrorReport& report_;
    PortSetup& line_;
    HeadlessSettings settings_;
    StatusOutput& status_;
    // The window's fields as they start.
    std::string range_ = "10";
    QString notes_ = QStringLiteral("X axsis:10^-3 sec.\nSample&Condition\n");
    std::string timeOfDay_ = "NowTime";
    SilentBeeper beeper_;
    RecordSession session_;
    QTimer tickTimer_;
    QTimer saveTimer_;
    QTimer progressTimer_;
    int samples_ = 0;
    std::string lastSampleTicks_;
    bool saveFailing_ = false;
    std::function<QString()> progressPart_;
};

}  // namespace app
