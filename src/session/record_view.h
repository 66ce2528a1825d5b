#pragma once
// What a record session reads from the person who runs it, and what it tells whoever shows it.
// The main window answers both with its fields; the record without a window with the options
// it was given.

#include <QString>
#include <string>

namespace app {

// The texts the user typed, read at the moment the record needs them.
class RecordInputs {
public:
    virtual ~RecordInputs() = default;
    // The full range in millivolts, as typed.
    virtual std::string RangeText() const = 0;
    // The notes, their lines joined by "\n".
    virtual QString NotesText() const = 0;
    // The time of day as it is shown now: the tick's text, or what the user typed over it.
    virtual std::string TimeOfDayText() const = 0;
};

// The changes a session makes that its viewer shows.
class RecordViewer {
public:
    virtual ~RecordViewer() = default;
    virtual void ShowTimeOfDay(const QString& text) = 0;
    virtual void ShowElapsed(const QString& text) = 0;
    virtual void ShowYValue(const std::string& text) = 0;
    // The indicator turns off when on and on when off.
    virtual void FlipIndicator() = 0;
    virtual void ShowNotes(const QString& text) = 0;
    // The time span row and the pen colour row in force.
    virtual void ShowSpanRow(int row) = 0;
    virtual void ShowPenRow(int row) = 0;
    // The chart's surface was drawn on.
    virtual void ChartChanged() = 0;
    // Trouble to tell the user that ends nothing, such as a port that does not open.
    virtual void Report(const QString& message) = 0;
};

}  // namespace app
