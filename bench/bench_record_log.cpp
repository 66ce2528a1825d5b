// Cost of the record log: loading a large LF-only data file (against a plain fread of it and
// against unix2dos converting it), appending a million sample lines, searching them, and the
// memory the log holds for its text.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/record_log.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "timing.h"

namespace {

using testing_support::ReadBytes;

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 100'000'000;
constexpr int kSampleLines = 1'000'000;

// "<elapsed milliseconds>, <reading>" as a sample line is logged.
std::string SampleLine(int i) {
    char line[32];
    std::snprintf(line, sizeof line, "%d, 0.%04d", (i % 2'000'000) * 500 + i % 7, 5000 + i % 1000);
    return line;
}

std::vector<std::string> SampleLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(SampleLine(i));
    return lines;
}

// A folder holding about 100 MB of sample lines ended by LF alone, removed at exit.
class LfSampleFile {
public:
    LfSampleFile() {
        std::string bytes;
        bytes.reserve(kFileBytes + 32);
        for (int i = 0; bytes.size() < kFileBytes; ++i)
            bytes.append(SampleLine(i)).append("\n");
        std::ofstream(Path(), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }
    std::string Path() const { return folder_ / "samples.dat"; }
    std::string CopyPath() const { return folder_ / "samples_copy.dat"; }

private:
    testing_support::TempFolder folder_{"bench_record_log"};
};

const LfSampleFile& SampleFile() {
    static const LfSampleFile file;
    return file;
}

// The whole file in a buffer that is not cleared first, as a plain read leaves it.
std::unique_ptr<char[]> FreadWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const auto size = static_cast<std::size_t>(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    benchmark::DoNotOptimize(std::fread(buffer.get(), 1, size, file));
    std::fclose(file);
    return buffer;
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Time: LoadFromFile. Counters: the plain fread of the same file and load / fread (target
// at most 1.5), and the heap the loaded log holds against its text.
void BM_LoadLfFileVersusFread(benchmark::State& state) {
    const std::string path = SampleFile().Path();
    double load = 0, plain = 0;
    for (auto _ : state) {
        {
            std::unique_ptr<char[]> buffer;
            plain += bench::Seconds([&] { buffer = FreadWhole(path); });
        }
        const std::size_t heap_before = HeapInUse();
        core::RecordLog log;
        const double seconds = bench::Seconds([&] { log.LoadFromFile(path); });
        load += seconds;
        state.SetIterationTime(seconds);
        state.counters["text_bytes"] = static_cast<double>(log.Text().size());
        state.counters["log_per_text"] =
            static_cast<double>(HeapInUse() - heap_before) / static_cast<double>(log.Text().size());
    }
    state.counters["fread_ms"] = 1000 * plain / static_cast<double>(state.iterations());
    state.counters["load_per_fread"] = load / plain;
}
BENCHMARK(BM_LoadLfFileVersusFread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Time: unix2dos converting a copy of the file. Counters: LoadFromFile of the file and
// load / unix2dos (target below 1). The converted copy must equal the loaded text.
void BM_Unix2dosLfFile(benchmark::State& state) {
    const std::string path = SampleFile().Path();
    const std::string copy = SampleFile().CopyPath();
    const std::string command = "unix2dos -q " + copy;
    double load = 0, converter = 0;
    core::RecordLog log;
    for (auto _ : state) {
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        int status = 0;
        const double seconds = bench::Seconds([&] { status = std::system(command.c_str()); });
        if (status != 0) {
            state.SkipWithError("unix2dos failed");
            break;
        }
        converter += seconds;
        state.SetIterationTime(seconds);
        core::RecordLog fresh;
        load += bench::Seconds([&] { fresh.LoadFromFile(path); });
        std::swap(log, fresh);
    }
    if (ReadBytes(copy) != log.Text()) state.SkipWithError("unix2dos and the load differ");
    state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
    state.counters["load_per_unix2dos"] = load / converter;
}
BENCHMARK(BM_Unix2dosLfFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Time: one million sample lines appended to an empty log (target below 0.3 s).
void BM_AddMillionSampleLines(benchmark::State& state) {
    const std::vector<std::string> lines = SampleLines(kSampleLines);
    for (auto _ : state) {
        core::RecordLog log;
        state.SetIterationTime(bench::Seconds([&] {
            for (const std::string& line : lines)
                log.Add(line);
        }));
        benchmark::DoNotOptimize(log.Count());
    }
}
BENCHMARK(BM_AddMillionSampleLines)->UseManualTime()->Unit(benchmark::kMillisecond);

// Time: IndexOf("$") over a million sample lines, none of which matches (target below 30 ms).
void BM_IndexOfMissingLine(benchmark::State& state) {
    core::RecordLog log;
    for (const std::string& line : SampleLines(kSampleLines))
        log.Add(line);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.IndexOf("$"));
}
BENCHMARK(BM_IndexOfMissingLine)->Unit(benchmark::kMillisecond);

// Counters: the heap a log of a million sample lines holds, text and index together, against
// the size of its text (target below 2).
void BM_MemoryOfMillionSampleLines(benchmark::State& state) {
    const std::vector<std::string> lines = SampleLines(kSampleLines);
    for (auto _ : state) {
        const std::size_t heap_before = HeapInUse();
        core::RecordLog log;
        for (const std::string& line : lines)
            log.Add(line);
        const auto held = static_cast<double>(HeapInUse() - heap_before);
        const auto text = static_cast<double>(log.Text().size());
        state.counters["text_bytes"] = text;
        state.counters["log_bytes"] = held;
        state.counters["log_per_text"] = held / text;
    }
}
BENCHMARK(BM_MemoryOfMillionSampleLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
