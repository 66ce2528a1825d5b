// Replay of a reloaded log of a million sample lines (one record: header lines, "@", the
// samples, "$"), loaded from a data file and drawn by the main window's ReplayLog, against a
// bare parse of the same lines and against gnuplot drawing the same million points into a PNG
// of the chart's size, timed as a whole process.
//
// The samples are 3 ms apart, so that at the default span the million segments cross the
// chart's width, as gnuplot's plot fills its image.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "core/reading.h"
#include "core/record_format.h"
#include "core/record_log.h"
#include "core/text_conversion.h"
#include "qt_benchmark_main.h"
#include "session/clock.h"
#include "timing.h"

namespace {

constexpr int kSampleLines = 1'000'000;
constexpr int kSampleSpacingMs = 3;
constexpr const char* kRange = "100";

// A reading that sweeps from 0 to 99.95 and starts again, in the meter's seven columns.
std::string Reading(int i) {
    char text[16];
    std::snprintf(text, sizeof text, " %06.2f", (i % 2000) / 20.0);
    return text;
}

int Ticks(int i) {
    return i * kSampleSpacingMs;
}

// The data file as the recorder saves a record and a later load reads it back.
std::string DataFileText() {
    std::string text =
        core::RecordHeader(
            {"X axsis:10^-3 sec.\r\nSample&Condition\r\n", "3600", "12:00:00", "100"}, true) +
        "\r\n";
    for (int i = 0; i < kSampleLines; ++i)
        text.append(core::SampleLine(core::IntToStr(Ticks(i)), Reading(i))).append("\r\n");
    return text.append(core::kStopMark).append("\r\n");
}

// The same points as two plain columns: elapsed milliseconds and reading.
std::string PlainColumnsText() {
    std::string text;
    for (int i = 0; i < kSampleLines; ++i)
        text.append(core::IntToStr(Ticks(i))).append(" ").append(Reading(i)).append("\n");
    return text;
}

// The files, in a folder removed at exit.
class Files {
public:
    Files() {
        std::ofstream(DataFile(), std::ios::binary) << DataFileText();
        std::ofstream(PlainColumns(), std::ios::binary) << PlainColumnsText();
    }
    std::string DataFile() const { return Path("record.dat"); }
    std::string PlainColumns() const { return Path("points.txt"); }
    std::string Picture() const { return Path("points.png"); }

private:
    std::string Path(const char* name) const {
        return folder_.filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir folder_;
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

// The main window, shown, with the data file loaded into its log and the timer stopped so that
// no tick falls between replays.
class ReplayWindow {
public:
    ReplayWindow() {
        form1_.Timer1->stop();
        form1_.Range->setText(QString::fromLatin1(kRange));
        form1_.Session().DataStock.LoadFromFile(TheFiles().DataFile());
        form1_.show();
        QCoreApplication::processEvents();
    }

    // The replay and the repaint it asks for.
    void Replay() {
        form1_.Session().ReplayLog();
        QCoreApplication::processEvents();
    }
    bool ReachedLastSample() const {
        return form1_.Session().LastX == core::ChartTime(Ticks(kSampleLines - 1));
    }

private:
    app::SystemClock clock_;
    app::SystemBeeper beeper_;
    app::SystemDialogs dialogs_;
    app::ErrorReport report_;
    app::ProgramWindows windows_{report_, clock_, beeper_, dialogs_};
    TForm1& form1_ = windows_.form1;
};

// Time: ReplayLog over the loaded million lines (target at most twice the bare parse).
void BM_ReplayMillionLines(benchmark::State& state) {
    ReplayWindow window;
    for (auto _ : state) {
        window.Replay();
    }
    if (!window.ReachedLastSample()) state.SkipWithError("the replay stopped early");
}
BENCHMARK(BM_ReplayMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Time: each line split at its comma, the ticks converted and the reading turned into a
// percent, with nothing drawn or shown.
void BM_BareParseMillionLines(benchmark::State& state) {
    core::RecordLog log;
    log.LoadFromFile(TheFiles().DataFile());
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < log.Count(); ++i) {
            const std::string line = log.Strings(i);
            const std::size_t comma = line.find(',');
            if (comma == std::string::npos) continue;
            sum += core::StrToInt(std::string_view(line).substr(0, comma));
            sum += core::ConvertReading(line.substr(comma + 1) + "\n", kRange, '.').Percent();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareParseMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// pngcairo where gnuplot has it, else the plain png terminal.
std::string GnuplotTerminal() {
    std::FILE* listing = ::popen("gnuplot -e 'set terminal' 2>&1", "r");
    if (!listing) return "png";
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;)
        text.append(buffer, n);
    ::pclose(listing);
    return text.find("pngcairo") != std::string::npos ? "pngcairo" : "png";
}

// Time: a whole gnuplot run drawing the million points as lines into a 540 x 396 PNG.
void BM_GnuplotMillionPoints(benchmark::State& state) {
    const Files& files = TheFiles();
    const std::string command = "gnuplot -e \"set terminal " + GnuplotTerminal() +
                                " size 540,396; set output '" + files.Picture() + "'; plot '" +
                                files.PlainColumns() + "' using 1:2 with lines notitle\"";
    for (auto _ : state) {
        int status = 0;
        state.SetIterationTime(bench::Seconds([&] { status = std::system(command.c_str()); }));
        if (status != 0 || std::filesystem::file_size(files.Picture()) == 0) {
            state.SkipWithError("gnuplot failed");
            break;
        }
    }
}
BENCHMARK(BM_GnuplotMillionPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
