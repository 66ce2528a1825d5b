// The store: what writing a sample to the outbox costs the tick (alone, and while the uploader
// sends to a server and takes rows out of the same file), how long an hour of one bench's
// samples takes to catch up after an outage, and how many rows a second one server takes from
// 200 benches that each send every sample in a transaction of its own, as at 2 samples a
// second, on connections made before. Against a PostgreSQL server of the benchmark's own on this
// machine.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "store/outbox.h"
#include "store/outbox_reader.h"
#include "store/uploader.h"
#include "support/pg_server.h"
#include "support/temp_folder.h"
#include "timing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHour = 7200;  // samples of one bench's hour at 2 a second
constexpr int kBenches = 200;
constexpr double kNeededRowsPerSecond = kBenches * 2.0;

testing_support::PgServer& Server() {
    static testing_support::PgServer server;
    return server;
}

store::SampleTaken Sample(int seq) {
    return {seq * 500LL, std::chrono::system_clock::now(), " 012.34"};
}

store::RecordStart Record(const std::string& bench) {
    return {bench, std::chrono::system_clock::now(), 3600, "100", '.', false, "", "@"};
}

// An outbox at path holding one record of samples samples.
void FillOutbox(const std::string& path, const std::string& bench, int samples) {
    store::Outbox outbox(path);
    outbox.StartRecord(Record(bench));
    for (int seq = 0; seq < samples; ++seq)
        outbox.AddSample(Sample(seq));
}

// Time: one AddSample. Counters: mean and max over an hour of samples, and how many took
// 2 ms or more. With uploading, an uploader sends each sample to the server as it comes.
void BM_OutboxWritePerSample(benchmark::State& state, bool uploading) {
    testing_support::TempFolder folder("bench_store");
    const std::string path = folder / "outbox.sqlite";
    store::Outbox outbox(path);
    outbox.StartRecord(Record("write"));
    std::unique_ptr<store::Uploader> uploader;
    if (uploading)
        uploader = std::make_unique<store::Uploader>(store::StoreConfig{Server().Url(), "write"},
                                                     path, nullptr);
    double total = 0;
    double longest = 0;
    int over = 0;
    int seq = 0;
    for (auto _ : state) {
        const store::SampleTaken sample = Sample(seq++);
        const double seconds = bench::Seconds([&] { outbox.AddSample(sample); });
        if (uploader) uploader->Wake();
        state.SetIterationTime(seconds);
        total += seconds;
        longest = std::max(longest, seconds);
        if (seconds >= 0.002) ++over;
    }
    if (uploader && !uploader->Drain(std::chrono::seconds(30)))
        state.SkipWithError("the uploader did not drain");
    state.counters["mean_us"] = 1e6 * total / static_cast<double>(state.iterations());
    state.counters["max_us"] = 1e6 * longest;
    state.counters["over_2ms"] = over;
}
BENCHMARK_CAPTURE(BM_OutboxWritePerSample, alone, false)
    ->UseManualTime()
    ->Iterations(kHour)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OutboxWritePerSample, uploading, true)
    ->UseManualTime()
    ->Iterations(kHour)
    ->Unit(benchmark::kMicrosecond);

// Time: from the uploader's start to an empty outbox, for an hour of samples written while
// the server was away.
void BM_CatchUpAnHour(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::TempFolder folder("bench_store");
        const std::string path = folder / "outbox.sqlite";
        const std::string bench = "catch-up-" + std::to_string(run++);
        FillOutbox(path, bench, kHour);
        state.ResumeTiming();
        store::Uploader uploader({Server().Url(), bench}, path, nullptr);
        if (!uploader.Drain(std::chrono::seconds(60))) state.SkipWithError("not drained");
    }
    state.counters["rows"] = kHour + 1;
}
BENCHMARK(BM_CatchUpAnHour)->Iterations(5)->Unit(benchmark::kMillisecond);

// Whether every uploader has sent all it had and told so.
bool AllSent(const std::vector<std::unique_ptr<store::Uploader>>& uploaders) {
    return std::all_of(uploaders.begin(), uploaders.end(), [](const auto& uploader) {
        const store::UploadState state = uploader->State();
        return state.link == store::StoreLink::Connected && state.unsent == 0;
    });
}

void WaitUntilAllSent(const std::vector<std::unique_ptr<store::Uploader>>& uploaders) {
    while (!AllSent(uploaders))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Time: 200 benches, connected already, writing rows samples each while their uploaders send
// them one row a transaction, until every outbox is empty. Counters: the rows a second the
// server took, and that over the 400 a second the benches make.
void BM_RowsFrom200Benches(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    double rowsPerSecond = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::TempFolder folder("bench_store");
        store::UploadLimits oneRow;
        oneRow.batchRows = 1;
        std::vector<std::unique_ptr<store::Outbox>> outboxes;
        std::vector<std::unique_ptr<store::Uploader>> uploaders;
        for (int b = 0; b < kBenches; ++b) {
            const std::string path = folder / ("bench-" + std::to_string(b) + ".sqlite");
            const std::string bench = "many-" + std::to_string(run) + "-" + std::to_string(b);
            outboxes.push_back(std::make_unique<store::Outbox>(path));
            outboxes.back()->StartRecord(Record(bench));
            uploaders.push_back(std::make_unique<store::Uploader>(
                store::StoreConfig{Server().Url(), bench}, path, nullptr, oneRow));
        }
        WaitUntilAllSent(uploaders);
        ++run;
        const Clock::time_point start = Clock::now();
        state.ResumeTiming();
        for (int seq = 0; seq < rows; ++seq) {
            for (int b = 0; b < kBenches; ++b)
                outboxes[b]->AddSample(Sample(seq));
        }
        WaitUntilAllSent(uploaders);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        rowsPerSecond = kBenches * rows / seconds;
        state.PauseTiming();
        for (auto& uploader : uploaders)
            uploader->Drain();
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] = rowsPerSecond;
    state.counters["headroom"] = rowsPerSecond / kNeededRowsPerSecond;
}
BENCHMARK(BM_RowsFrom200Benches)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
