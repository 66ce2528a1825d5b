#pragma once
// A record taken without a window: the program's own windows, never shown, with their fields
// set as the settings say, record exactly as they would by hand. The record runs to its time
// span's end, or to a termination signal, which stops it as the record button would; it is
// saved to its file every minute and at the end. Port trouble, errors and progress go to a
// status stream.

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/status_output.h"

class TForm1;
class TForm2;

namespace app {

class HeadlessRecording : public QObject {
public:
    static constexpr int kSaveIntervalMs = 60'000;
    static constexpr int kProgressIntervalMs = 10'000;

    HeadlessRecording(TForm1& form1, TForm2& form2, HeadlessSettings settings,
                      StatusOutput& status);
    ~HeadlessRecording() override;

    // Types the settings into the windows' fields.
    void ApplySettings();
    // Opens the port once, as the settings window's Open does, and closes it again: the report
    // of the step that failed, or nothing when every step worked.
    std::optional<QString> PortTrouble();
    // Presses the record button; the message loop is ended when the time span is over.
    void Start();
    // After the message loop: stops a record still taken and saves. The program's exit status.
    int Finish();

    // The progress line: elapsed time, samples so far, the last reading.
    QString ProgressText() const;

private:
    void AfterTick();
    bool Save();

    TForm1& form1_;
    TForm2& form2_;
    HeadlessSettings settings_;
    StatusOutput& status_;
    QTimer saveTimer_;
    QTimer progressTimer_;
    int samples_ = 0;
    std::string lastSampleTicks_;
    bool saveFailing_ = false;
};

}  // namespace app
