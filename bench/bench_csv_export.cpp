// Cost of the CSV export: ExportCsv of a log of one record with a million sample lines,
// against the log's own SaveToFile of the same log. Both write through core::WriteDataFile,
// so the difference is the making of the CSV and its larger size, which are also timed apart.
// And the memory the export takes over the log's own, for logs of a million and ten million
// sample lines.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/csv_export.h"
#include "core/data_file.h"
#include "core/record_format.h"
#include "core/record_log.h"
#include "support/temp_folder.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSampleLines = 1'000'000;

// "<elapsed milliseconds>, <reading>" as the recorder logs a sample 500 ms apart, the reading
// sweeping through the meter's seven columns.
std::string SampleLine(int i) {
    char line[32];
    std::snprintf(line, sizeof line, "%d, %06.2f", i * 500, (i % 10'000) / 100.0);
    return line;
}

core::RecordLog OneRecord(int sampleLines) {
    core::RecordLog log;
    log.Add(core::RecordHeader({"Sample&Condition\r\n", "3600", "12:00:00", "100"}, true));
    for (int i = 0; i < sampleLines; ++i)
        log.Add(SampleLine(i));
    log.Add(core::kStopMark);
    return log;
}

// Time: ExportCsv. Counters: SaveToFile of the same log and export / save (target at most 3),
// the sizes of both files, and the export's two steps apart: RecordLogCsv making the text,
// and core::WriteDataFile writing it against the save (the share that the CSV's size alone
// costs).
void BM_ExportCsvVersusSave(benchmark::State& state) {
    core::RecordLog log = OneRecord(kSampleLines);
    const testing_support::TempFolder folder("bench_csv_export");
    const std::string csv = folder / "record.csv";
    const std::string saved = folder / "record.dat";
    double exported = 0, save = 0, make = 0, write = 0;
    for (auto _ : state) {
        save += bench::Seconds([&] { log.SaveToFile(saved); });
        const double seconds = bench::Seconds([&] { core::ExportCsv(log, csv, '.'); });
        exported += seconds;
        state.SetIterationTime(seconds);
        std::string text;
        make += bench::Seconds([&] { text = core::RecordLogCsv(log.Text(), '.'); });
        write += bench::Seconds([&] { core::WriteDataFile(csv, text); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["save_ms"] = 1000 * save / iterations;
    state.counters["csv_per_save"] = exported / save;
    state.counters["make_ms"] = 1000 * make / iterations;
    state.counters["write_per_save"] = write / save;
    state.counters["csv_bytes"] = static_cast<double>(fs::file_size(csv));
    state.counters["log_bytes"] = static_cast<double>(fs::file_size(saved));
}
BENCHMARK(BM_ExportCsvVersusSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A figure of this process's /proc/self/status, in KiB.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        long kib = 0;
        if (name == field + ":" && status >> kib) return kib;
        status.ignore(1 << 20, '\n');
    }
    std::abort();
}

// The peak resident memory of ExportCsv over what the process held before it, in bytes. The
// export runs in a child of its own, forked with the log in memory: the child's peak starts
// at what it shares with the parent then, whatever the parent's own peak was while it built
// the log.
double ExportPeakOverLog(const core::RecordLog& log, const std::string& csv) {
    int result[2];
    if (::pipe(result) != 0) std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        const long before = StatusKiB("VmRSS");
        core::ExportCsv(log, csv, '.');
        const double over = 1024.0 * static_cast<double>(StatusKiB("VmHWM") - before);
        _exit(::write(result[1], &over, sizeof over) == sizeof over ? 0 : 1);
    }
    ::close(result[1]);
    double over = -1;
    const bool got = ::read(result[0], &over, sizeof over) == sizeof over;
    ::close(result[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0 || !got) std::abort();
    return over;
}

// Counters: the export's peak memory over the log, the log's text and the CSV's size.
void BM_ExportCsvPeakMemory(benchmark::State& state) {
    const core::RecordLog log = OneRecord(static_cast<int>(state.range(0)));
    const testing_support::TempFolder folder("bench_csv_export");
    const std::string csv = folder / "record.csv";
    double over = 0;
    for (auto _ : state)
        over = ExportPeakOverLog(log, csv);
    state.counters["peak_over_log_bytes"] = over;
    state.counters["log_bytes"] = static_cast<double>(log.Text().size());
    state.counters["csv_bytes"] = static_cast<double>(fs::file_size(csv));
}
BENCHMARK(BM_ExportCsvPeakMemory)
    ->ArgName("lines")
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
