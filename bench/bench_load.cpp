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

#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/journal.h"
#include "core/record_format.h"
#include "core/tick_clock.h"
#include "qt_benchmark_main.h"
#include "support/cpu_time.h"
#include "temp_folder.h"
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
    bench::TempFolder folder_{"bench_load"};
};

const LabFile& TheLabFile() {
    static const LabFile file;
    return file;
}

// The main window with its load dialog answered by the lab file, and the crash journal when
// asked for, in a fresh state folder on the machine's disk.
class LoadingWindow {
public:
    explicit LoadingWindow(bool journal) : form1_(form2_, clock_, beeper_) {
        if (journal) {
            journal_ = std::make_unique<core::Journal>(
                state_ / "record", [this](const std::string&) { journalFailed_ = true; });
            form1_.DataStock.SetObserver(journal_.get());
        }
        form1_.Timer1->stop();
        const QString path = QString::fromStdString(TheLabFile().Path());
        form1_.ExecDialog = [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return true;
        };
    }
    ~LoadingWindow() { form1_.DataStock.SetObserver(nullptr); }

    // The log emptied and nothing left for the journal to write, untimed.
    void Empty() {
        form1_.DataStock.Clear();
        WaitForJournal();
    }
    void Load() { form1_.ReadDataClick(); }
    void LogSample() { form1_.LogSample("3600312", " 012.34"); }
    void WaitForJournal() {
        if (journal_) journal_->Flush();
    }
    bool Loaded() const { return form1_.DataStock.Text().size() > kFileBytes; }
    bool JournalWritten() const { return !journalFailed_; }

private:
    bench::TempFolder state_{"bench_load_state"};
    std::unique_ptr<core::Journal> journal_;
    bool journalFailed_ = false;
    core::SystemTickClock clock_;
    app::SystemBeeper beeper_;
    TForm2 form2_;
    TForm1 form1_;
};

struct Spent {
    double cpu = 0;
    double wall = 0;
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

void SetCounters(benchmark::State& state, const Spent& total) {
    const auto runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000 * total.cpu / runs;
    state.counters["wall_ms"] = 1000 * total.wall / runs;
}

// Time: the processor time of one load into an empty log. Counters: its mean processor time
// and wall time.
void BM_LoadThroughTheWindow(benchmark::State& state, bool journal) {
    TheLabFile();
    LoadingWindow window(journal);
    Spent total;
    for (auto _ : state) {
        window.Empty();
        const Spent spent = Measure(window, [&] { window.Load(); });
        state.SetIterationTime(spent.cpu);
        total.cpu += spent.cpu;
        total.wall += spent.wall;
    }
    if (!window.Loaded()) state.SkipWithError("the file was not loaded");
    if (!window.JournalWritten()) state.SkipWithError("the journal could not be written");
    SetCounters(state, total);
}
BENCHMARK_CAPTURE(BM_LoadThroughTheWindow, journal_off, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(BM_LoadThroughTheWindow, journal_on, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// Time: the processor time of the first sample line after a load, until the journal holds it.
// Counters: its mean processor time, and the wall time the sample took on the window's thread.
void BM_FirstSampleAfterALoad(benchmark::State& state, bool journal) {
    TheLabFile();
    LoadingWindow window(journal);
    Spent total;
    for (auto _ : state) {
        window.Empty();
        window.Load();
        window.WaitForJournal();
        const Spent spent = Measure(window, [&] { window.LogSample(); });
        state.SetIterationTime(spent.cpu);
        total.cpu += spent.cpu;
        total.wall += spent.wall;
    }
    if (!window.JournalWritten()) state.SkipWithError("the journal could not be written");
    SetCounters(state, total);
}
BENCHMARK_CAPTURE(BM_FirstSampleAfterALoad, journal_off, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstSampleAfterALoad, journal_on, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithApplication(argc, argv);
}
