// A record without a window is the window's own record: the same settings, meter replies and
// tick counts give the same log, byte for byte, whether typed and pressed by hand or given as
// options.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/headless_recording.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "app/status_output.h"
#include "core/reply_layout.h"
#include "session/port_setup.h"
#include "support/line_end.h"
#include "support/manual_clock.h"
#include "support/meter_sim_process.h"
#include "support/port_setup.h"
#include "support/qt_file_bytes.h"
#include "support/scripted_dialogs.h"

namespace {

using testing_support::ReadBytes;

class SilentBeeper : public app::Beeper {
public:
    void Beep() override {}
};

// A meter of its own that answers every query from the same wave, on a clock moved by hand from
// the same tick count and time of day. It answers a while after the query, as a meter does, so
// that the tick that asked has read the line before the answer comes, however long the machine
// keeps the test from running.
struct Bench {
    Bench() { clock.timeOfDay = QTime(23, 59, 58); }

    void TickAfter(std::uint32_t ms) {
        clock.Advance(ms);
        tick();
    }

    // Waits until the meter's answer to the query just sent is at the port in full, so that
    // the next tick reads it however late the meter was scheduled.
    void AwaitAnswer() const {
        ASSERT_TRUE(port.WaitForArrival(core::reply_layout::kReplyWidth)) << "no answer";
    }

    void SampleAfter(std::uint32_t ms) {
        TickAfter(ms);
        AwaitAnswer();
    }

    // Samples at every tick; one long step takes the record past its span's end.
    void RunScript() {
        for (int i = 0; i < 8; ++i)
            SampleAfter(500);
        SampleAfter(1'799'000);
        TickAfter(1'500);
        TickAfter(500);
    }

    testing_support::MeterSimProcess meter{
        {"--wave", "ramp:0:3:0.25", "--baud", "0", "--delay", "200"}};
    // Opened before the recorder opens the port, to see the answers arrive.
    const testing_support::LineEnd port = testing_support::WatchPort(meter.PortName());
    testing_support::ManualClock clock{1'000'000};
    std::function<void()> tick;
};

// The program's windows, their timer stopped.
struct WindowBench : Bench {
    WindowBench() {
        form1.Timer1->stop();
        tick = [this] { form1.Timer1Timer(); };
    }

    SilentBeeper beeper;
    testing_support::ScriptedDialogs dialogs;
    app::ErrorReport report;
    app::ProgramWindows windows{report, clock, beeper, dialogs};
    TForm1& form1 = windows.form1;
    TForm2& form2 = windows.Form2();
};

// A record without a window on the program's line, its status told to a temporary file.
struct HeadlessBench : Bench {
    HeadlessBench() {
        tick = [this] { recording->Session().Tick(); };
    }
    ~HeadlessBench() {
        recording.reset();
        std::fclose(told);
    }

    app::HeadlessRecording& Record(app::HeadlessSettings settings) {
        recording.emplace(report, line, clock, std::move(settings), status);
        return *recording;
    }

    std::FILE* told = std::tmpfile();
    app::StatusOutput status{told, false};
    app::PortSetup line;
    app::ErrorReport report;
    std::optional<app::HeadlessRecording> recording;
};

TEST(HeadlessTest, RecordsTheSameLogAsTheWindowByHand) {
    WindowBench window;
    ASSERT_FALSE(window.meter.PortName().empty());
    testing_support::PointAt(window.form2, window.meter.PortName());
    window.form1.Range->setText(QStringLiteral("5"));
    window.form1.findChild<QRadioButton*>(QStringLiteral("TimeScale0"))->click();
    window.form1.OverWrite->click();
    window.form1.Memo1->setPlainText(QStringLiteral("試料 A\n20 ℃"));
    window.TickAfter(500);
    window.form1.StartRecord->click();
    window.RunScript();

    HeadlessBench headless;
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("record.dat"));
    const app::CommandLine command = app::ParseCommandLine(
        {QStringLiteral("--headless"), QStringLiteral("--port"),
         QString::fromStdString(headless.meter.PortName()), QStringLiteral("--out"), out,
         QStringLiteral("--byte-size"), QStringLiteral("8"), QStringLiteral("--range"),
         QStringLiteral("5"), QStringLiteral("--span"), QStringLiteral("30m"),
         QStringLiteral("--overwrite"), QStringLiteral("off"), QStringLiteral("--notes"),
         QStringLiteral("試料 A\n20 ℃")});
    app::HeadlessRecording& recording = headless.Record(command.headless);
    recording.ApplySettings();
    ASSERT_EQ(recording.PortTrouble(), std::nullopt);
    headless.clock.Advance(500);
    recording.Start();
    headless.RunScript();
    EXPECT_EQ(recording.Finish(), 0);

    const std::string& expected = window.form1.Session().DataStock.Text();
    EXPECT_NE(expected.find("\n23:59:58\nDMM_Y_Axsis_Range:5mV\n\n@\r\n500,\r\n1000, 000.00\r\n"),
              std::string::npos)
        << expected;
    EXPECT_TRUE(expected.ends_with("\r\n4000, 001.50\r\n1803000, 001.75\r\n\n$\n\r\n"))
        << "ended by the span, not by a press: " << expected;
    EXPECT_EQ(ReadBytes(out), expected);
    EXPECT_FALSE(recording.Session().DataStock.Modified());
}

// The record's own 500 ms tick drives it; the tick after the span's end ends the message loop.
TEST(HeadlessTest, TheSpansEndEndsTheMessageLoopAndTheRecordIsSaved) {
    HeadlessBench bench;
    QTemporaryDir folder;
    app::HeadlessSettings settings;
    settings.port = QString::fromStdString(bench.meter.PortName());
    settings.out = folder.filePath(QStringLiteral("record.dat"));
    settings.byteSize = QStringLiteral("8");
    settings.spanRow = 0;
    app::HeadlessRecording& recording = bench.Record(settings);
    recording.ApplySettings();
    recording.Start();
    bench.clock.Advance(1'801'000);
    QEventLoop loop;
    QTimer::singleShot(testing_support::kPatience, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0) << "ended by the span, not by the guard";
    EXPECT_EQ(recording.Finish(), 0);
    const std::string saved = ReadBytes(settings.out);
    EXPECT_TRUE(saved.ends_with("\r\n\n$\n\r\n")) << saved;
    EXPECT_EQ(saved, recording.Session().DataStock.Text());
}

TEST(HeadlessTest, APortThatCannotBeOpenedIsToldAndNothingIsRecorded) {
    HeadlessBench bench;
    QTemporaryDir folder;
    app::HeadlessSettings settings;
    settings.port = folder.filePath(QStringLiteral("no-such-port"));
    settings.out = folder.filePath(QStringLiteral("record.dat"));
    app::HeadlessRecording& recording = bench.Record(settings);
    recording.ApplySettings();
    const std::optional<QString> trouble = recording.PortTrouble();
    ASSERT_TRUE(trouble.has_value());
    EXPECT_EQ(*trouble,
              QStringLiteral("ポート「%1」を開けません (In CreateFile)").arg(settings.port));
    EXPECT_EQ(recording.Session().DataStock.Count(), 0);
}

// The notes given on the command line go into the header as the window's notes field would
// give them back once typed into it.
TEST(HeadlessTest, NotesReadAsTheNotesFieldGivesThemBack) {
    const QString cases[] = {
        QStringLiteral("試料 A\n20 ℃"),      QStringLiteral("a\r\nb\rc\r\r\nd"),
        QStringLiteral("a\u2028b\u2029c"),   QStringLiteral("no\u00a0break"),
        QStringLiteral("\ttab, trailing\n"), QString(),
    };
    for (const QString& notes : cases) {
        QPlainTextEdit field;
        field.setPlainText(notes);
        EXPECT_EQ(app::NotesAsShown(notes), field.toPlainText()) << notes.toStdString();
    }
}

TEST(StatusOutputTest, RewritesTheProgressLineOnlyOnATerminal) {
    for (const bool terminal : {false, true}) {
        std::FILE* stream = std::tmpfile();
        app::StatusOutput status(stream, terminal);
        status.Progress(QStringLiteral("経過 0:0:10"));
        status.Progress(QStringLiteral("経過 0:0:20"));
        status.Line(QStringLiteral("ポート「p」の回線が切れました"));
        std::rewind(stream);
        std::string told(256, '\0');
        told.resize(std::fread(told.data(), 1, told.size(), stream));
        std::fclose(stream);
        EXPECT_EQ(told,
                  terminal
                      ? "\r経過 0:0:10\x1b[K\r経過 0:0:20\x1b[K\nポート「p」の回線が切れました\n"
                      : "経過 0:0:10\n経過 0:0:20\nポート「p」の回線が切れました\n");
    }
}

}  // namespace
