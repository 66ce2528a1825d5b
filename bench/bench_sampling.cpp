// Sampling accuracy with the real 500 ms timer and the system tick clock: a record at "30分"
// (every tick samples) from the simulated meter, then each sample line's elapsed milliseconds
// against the 500 ms grid that starts at the first sample, and the drift of their fitted line.
//   bench_sampling [--seconds N] [benchmark flags]    N: length of the record, default 60

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/record_log.h"
#include "core/text_conversion.h"
#include "session/clock.h"
#include "support/meter_sim_process.h"
#include "support/port_setup.h"

namespace {

constexpr double kGridMs = 500;

// The elapsed milliseconds of the sample lines: lines with a comma, the header (which holds
// the start mark) left out.
std::vector<double> SampleElapsed(const core::RecordLog& log) {
    std::vector<double> elapsed;
    for (int i = 0; i < log.Count(); ++i) {
        const std::string line = log.Strings(i);
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || line.find('@') != std::string::npos) continue;
        elapsed.push_back(core::StrToInt(std::string_view(line).substr(0, comma)));
    }
    return elapsed;
}

// The largest distance of a sample from its place on the grid of the first sample.
double MaxGridDeviation(const std::vector<double>& elapsed) {
    double largest = 0;
    for (std::size_t i = 0; i < elapsed.size(); ++i)
        largest = std::max(largest, std::abs(elapsed[i] - elapsed[0] - kGridMs * i));
    return largest;
}

// The least-squares slope of elapsed time over sample number, in milliseconds per sample.
double FittedInterval(const std::vector<double>& elapsed) {
    const auto n = static_cast<double>(elapsed.size());
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = 0; i < elapsed.size(); ++i) {
        const auto x = static_cast<double>(i);
        sumX += x;
        sumY += elapsed[i];
        sumXX += x * x;
        sumXY += x * elapsed[i];
    }
    return (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
}

// Records from the meter on port for the given time with the window's own timer running.
void Record(TForm1& form1, TForm2& form2, const std::string& port, int seconds) {
    testing_support::PointAt(form2, port);
    form1.Range->setText(QStringLiteral("100"));
    form1.findChild<QRadioButton*>(QStringLiteral("TimeScale0"))->setChecked(true);
    form1.show();
    form1.StartRecordClick();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    form1.StartRecordClick();
}

// Time: the record. Counters: samples, the largest deviation from the grid (target at most
// 10 ms), the fitted interval, and the drift: how far the fitted line has left the grid by the
// last sample (target none, that is within the counter's 1 ms).
void BM_SamplingOnTheGrid(benchmark::State& state, int seconds) {
    testing_support::MeterSimProcess meter({"--wave", "constant:12.34"});
    if (meter.PortName().empty()) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    for (auto _ : state) {
        app::SystemClock clock;
        app::SystemBeeper beeper;
        app::SystemDialogs dialogs;
        app::ErrorReport report;
        app::ProgramWindows windows(report, clock, beeper, dialogs);
        TForm1& form1 = windows.form1;
        TForm2& form2 = windows.Form2();
        Record(form1, form2, meter.PortName(), seconds);
        state.SetIterationTime(seconds);
        const std::vector<double> elapsed = SampleElapsed(form1.Session().DataStock);
        if (elapsed.size() < 2 || !form2.ERROR_MESS->text().isEmpty()) {
            state.SkipWithError("the record took no samples");
            break;
        }
        const double interval = FittedInterval(elapsed);
        state.counters["samples"] = static_cast<double>(elapsed.size());
        state.counters["max_deviation_ms"] = MaxGridDeviation(elapsed);
        state.counters["interval_ms"] = interval;
        state.counters["drift_ms"] = (interval - kGridMs) * static_cast<double>(elapsed.size() - 1);
    }
}

// Takes "--seconds N" or "--seconds=N" out of the arguments; the default when absent.
int TakeSecondsOption(int& argc, char** argv, int fallback) {
    int seconds = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--seconds=", 10) == 0)
            seconds = std::atoi(arg + 10);
        else if (std::strcmp(arg, "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return seconds;
}

}  // namespace

// The main window needs an application object, on the offscreen platform unless told otherwise.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int seconds = TakeSecondsOption(argc, argv, 60);
    if (seconds < 2) return 1;
    benchmark::RegisterBenchmark("BM_SamplingOnTheGrid", BM_SamplingOnTheGrid, seconds)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
