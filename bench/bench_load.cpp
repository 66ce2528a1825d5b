// A load of a 58 MB lab file through the main window's load button (TForm1::ReadDataClick with
// the file dialog answered), with nothing unsaved, with the crash journal following the log and
// without it. The processor time of the whole process is taken until the journal has written
// all it was given, so that the journal's own thread is counted; the wall time is what the user
// waits. Then the first sample line after such a load, when the journal has to take the whole
// text.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/beeper.h"
#include "app/error_report.h"
#include "app/program_windows.h"
#include "app/recorder.h"
#include "core/journal.h"
#include "core/record_format.h"
#include "qt_benchmark_main.h"
#include "session/clock.h"
#include "support/cpu_time.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "timing.h"

namespace {

constexpr std::size_t kFileBytes = 58'000'000;
// One hour at a sample every 500 ms.
constexpr int kSamplesPerRecord = 7200;

// The data file as a lab keeps it: records of an hour each, saved as the recorder saves them
// (lone line feeds inside the headers), one after another up to the file's size.
std::string LabFileText() {
    std::string text;
    text.reserve(kFileBytes + 4096);
    char reading[16];
    for (int record = 0; text.size() < kFileBytes; ++record) {
        text
            .append(core::RecordHeader(
                {"X axsis:10^-3 sec.\r\nSample&Condition\r\n", "3600", "12:00:00", "100"}, true))
            .append("\r\n");
        for (int i = 0; i < kSamplesPerRecord && text.size() < kFileBytes; ++i) {
            std::snprintf(reading, sizeof reading, " %06.2f", ((record + i) % 2000) / 20.0);
            text.append(core::SampleLine(std::to_string(i * 500 + 312), reading)).append("\r\n");
        }
        text.append(core::kStopMark).append("\r\n");
    }
    return text;
}

class LabFile {
public:
    LabFile() { std::ofstream(Path(), std::ios::binary) << LabFileText(); }
    std::string Path() const { return folder_ / "lab.dat"; }

private:
    testing_support::TempFolder folder_{"bench_load"};
};

const LabFile& TheLabFile() {
    static const LabFile file;
    return file;
}

// The main window with its load dialog answered by the lab file, and the crash journal when
// asked for, in a fresh state folder on the machine's disk.
class LoadingWindow {
public:
    explicit LoadingWindow(bool journal) {
        if (journal) {
            journal_ = std::make_unique<core::Journal>(
                state_ / "record", [this](const std::string&) { journalFailed_ = true; });
            form1_.Session().DataStock.SetObserver(journal_.get());
        }
        form1_.Timer1->stop();
        const QString path = QString::fromStdString(TheLabFile().Path());
        dialogs_.exec = [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return true;
        };
    }
    ~LoadingWindow() { form1_.Session().DataStock.SetObserver(nullptr); }

    // The log emptied and nothing left for the journal to write, untimed.
    void Empty() {
        form1_.Session().DataStock.Clear();
        WaitForJournal();
    }
    void Load() { form1_.ReadDataClick(); }
    void LogSample() { form1_.Session().LogSample("3600312", " 012.34"); }
    void WaitForJournal() {
        if (journal_) journal_->Flush();
    }
    bool Loaded() const { return form1_.Session().DataStock.Text().size() > kFileBytes; }
    bool JournalWritten() const { return !journalFailed_; }

private:
    testing_support::TempFolder state_{"bench_load_state"};
    std::unique_ptr<core::Journal> journal_;
    bool journalFailed_ = false;
    app::SystemClock clock_;
    app::SystemBeeper beeper_;
    testing_support::ScriptedDialogs dialogs_;
    app::ErrorReport report_;
    app::ProgramWindows windows_{report_, clock_, beeper_, dialogs_};
    TForm1& form1_ = windows_.form1;
};

struct Spent {
    double cpu = 0;
    double wall = 0;
    Spent& operator+=(const Spent& other) {
        cpu += other.cpu;
        wall += other.wall;
        return *this;
    }
};

// The work's processor time until the journal has written it, and the wall time of the work.
template <class Work>
Spent Measure(LoadingWindow& window, Work work) {
    const double cpuBefore = testing_support::ProcessCpuSeconds();
    Spent spent;
    spent.wall = bench::Seconds(work);
    window.WaitForJournal();
    spent.cpu = testing_support::ProcessCpuSeconds() - cpuBefore;
    return spent;
}

// Both windows take turns, so that a machine busier at one moment weighs on both alike.
struct BothWindows {
    LoadingWindow off{false};
    LoadingWindow on{true};
    Spent offSpent;
    Spent onSpent;

    bool Written() const { return on.JournalWritten(); }

    // Time: the journal's run. Counters: the means of both, and their ratio.
    void Report(benchmark::State& state) const {
        const auto runs = static_cast<double>(state.iterations());
        state.counters["off_cpu_ms"] = 1000 * offSpent.cpu / runs;
        state.counters["on_cpu_ms"] = 1000 * onSpent.cpu / runs;
        state.counters["on_per_off"] = onSpent.cpu / offSpent.cpu;
        state.counters["off_wall_ms"] = 1000 * offSpent.wall / runs;
        state.counters["on_wall_ms"] = 1000 * onSpent.wall / runs;
    }
};

// One load into an empty log in each window.
void BM_LoadThroughTheWindow(benchmark::State& state) {
    TheLabFile();
    BothWindows windows;
    // The first load of a window pays for first page faults; kept out.
    windows.off.Load();
    windows.on.Load();
    for (auto _ : state) {
        for (LoadingWindow* window : {&windows.off, &windows.on})
            window->Empty();
        windows.offSpent += Measure(windows.off, [&] { windows.off.Load(); });
        const Spent on = Measure(windows.on, [&] { windows.on.Load(); });
        windows.onSpent += on;
        state.SetIterationTime(on.cpu);
    }
    if (!windows.off.Loaded() || !windows.on.Loaded())
        state.SkipWithError("the file was not loaded");
    if (!windows.Written()) state.SkipWithError("the journal could not be written");
    windows.Report(state);
}
BENCHMARK(BM_LoadThroughTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The first sample line after a load in each window, until the journal holds it; the wall time
// is what the sample takes on the window's thread.
void BM_FirstSampleAfterALoad(benchmark::State& state) {
    TheLabFile();
    BothWindows windows;
    for (auto _ : state) {
        for (LoadingWindow* window : {&windows.off, &windows.on}) {
            window->Empty();
            window->Load();
            window->WaitForJournal();
        }
        windows.offSpent += Measure(windows.off, [&] { windows.off.LogSample(); });
        const Spent on = Measure(windows.on, [&] { windows.on.LogSample(); });
        windows.onSpent += on;
        state.SetIterationTime(on.cpu);
    }
    if (!windows.Written()) state.SkipWithError("the journal could not be written");
    windows.Report(state);
}
BENCHMARK(BM_FirstSampleAfterALoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
