#pragma once
// A record session as the main window starts it, with no window: a settable tick count, a beep
// counter, what the user typed and what is shown kept as texts (ShownRecord, starting as the
// window's fields start), the steps the line to the meter tells, and a meter on a
// pseudo-terminal to point the line at.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record_log.h"
#include "serial/meter_link.h"
#include "session/port_setup.h"
#include "session/record_session.h"
#include "shown_record.h"
#include "support/file_bytes.h"
#include "support/manual_clock.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"

namespace testing_support {

// The port by name, with the 8 data bits a pseudo-terminal accepts: it refuses the initial 7.
inline void PointAt(app::PortSetup& line, const std::string& portName) {
    line.SetPortName(QString::fromStdString(portName));
    line.SetByteSize(QStringLiteral("8"));
}

// The fields as the main window shows them before anything happened.
inline ShownRecord AsTheWindowStarts() {
    ShownRecord shown;
    shown.range = std::string("10");
    shown.notes = QStringLiteral("X axsis:10^-3 sec.\nSample&Condition\n");
    shown.timeOfDay = QStringLiteral("NowTime");
    shown.elapsed = QStringLiteral("00:00:00");
    shown.yValue = std::string("0");
    return shown;
}

// The last step message of the line to the meter, as the settings window shows it.
class StepMessages : public serial::LinkObserver {
public:
    void StepMessage(const QString& message) override { last = message; }
    void Received(const QByteArray&) override {}
    QString last = QStringLiteral("ERROR_MESS");
};

class SessionTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 1'000'000;

    SessionTest() {
        line.Link().SetObserver(&steps);
        session.Create();
    }
    ~SessionTest() override { line.Link().SetObserver(nullptr); }

    // Points the line at a pseudo-terminal that accepts a clean open.
    void ConnectMeter() { PointAt(line, meter.Name()); }

    // One tick, the tick count having moved by ms first.
    void TickAfter(std::uint32_t ms) {
        clock.Advance(ms);
        session.Tick();
    }

    // A row of the time span group chosen.
    void ChooseTimeSpan(int row) { session.TimeScale(row); }

    std::string TempPath(std::string_view name) const { return folder / name; }

    // Saves the log as a data file, as the save button does with the data file type chosen.
    void SaveLog(const std::string& path) { session.DataStock.SaveToFile(path); }

    // Loads a data file as the load button does once the unsaved entries may go.
    void LoadFile(const std::string& path) {
        core::RecordLog loaded(session.DataStock.Capacity());
        loaded.LoadFromFile(path);
        session.TakeLoaded(loaded);
    }

    // Loads a data file holding these bytes.
    void LoadLog(const std::string& bytes) {
        const std::string path = TempPath("loaded.dat");
        WriteBytes(path, bytes);
        LoadFile(path);
    }

    int CountLines(const std::string& text) const {
        int n = 0;
        for (int i = 0; i < session.DataStock.Count(); ++i)
            n += session.DataStock.Strings(i) == text;
        return n;
    }

    TempFolder folder{"session_test"};
    ManualClock clock{kStart};
    CountingBeeper beeper;
    PtyPair meter;
    ShownRecord shown = AsTheWindowStarts();
    StepMessages steps;
    app::PortSetup line;
    app::RecordSession session{line, clock, beeper, shown, shown};
    // What the session told its viewer to report.
    QStringList& reports = shown.reports;
};

}  // namespace testing_support
