#include "store_fixture.h"

#include <cstdio>
#include <thread>

#include "bench_samples.h"
#include "store/outbox_reader.h"
#include "support/patience.h"

namespace store_testing {

using Clock = std::chrono::steady_clock;

namespace {

std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

store::Rows Query(const std::string& url, const std::string& sql,
                  const store::Parameters& parameters) {
    const store::Deadline deadline = Clock::now() + testing_support::kPatience;
    store::PgConnection connection(url, deadline);
    return connection.Exec(sql, parameters, deadline);
}

bool Eventually(const std::function<bool()>& condition) {
    const Clock::time_point deadline = Clock::now() + testing_support::kPatience;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

store::Rows StoredSamples(const std::string& url, const std::string& bench) {
    return Query(url,
                 "SELECT s.seq, s.elapsed_ms, (extract(epoch FROM s.taken_at) * 1000)::bigint, "
                 "s.reading, round(s.percent::numeric, 2)::text FROM sample s JOIN record r ON "
                 "r.id = s.record "
                 "WHERE r.bench = $1 ORDER BY s.seq",
                 {bench});
}

store::Rows WrittenSamples(int samples) {
    store::Rows rows;
    for (int seq = 0; seq < samples; ++seq) {
        const store::SampleTaken sample = BenchSample(seq);
        // With a range of 100, the percent is the reading itself.
        const bool overload = sample.reading.find("O.L") != std::string::npos;
        rows.push_back({std::to_string(seq), std::to_string(sample.elapsedMs),
                        std::to_string(store::ToEpochMs(sample.takenAt)), sample.reading,
                        overload ? "" : TwoDecimals(std::stod(sample.reading))});
    }
    return rows;
}

std::int64_t StoredCount(const std::string& url, const std::string& bench) {
    if (Query(url, "SELECT to_regclass('sample') IS NULL")[0][0] == "t") return 0;
    const store::Rows rows = Query(
        url, "SELECT count(*) FROM sample s JOIN record r ON r.id = s.record WHERE r.bench = $1",
        {bench});
    return std::stoll(rows.at(0).at(0));
}

std::vector<std::string> StoredEvents(const std::string& url, const std::string& bench) {
    std::vector<std::string> kinds;
    for (const auto& row :
         Query(url,
               "SELECT e.kind FROM record_event e JOIN record r ON r.id = e.record "
               "WHERE r.bench = $1 ORDER BY e.at",
               {bench}))
        kinds.push_back(row.at(0));
    return kinds;
}

std::uint64_t Unsent(const std::string& outboxPath) {
    return store::OutboxReader(outboxPath).UnsentCount();
}

std::unique_ptr<testing_support::ChildProcess> LaunchBench(const std::string& outboxPath,
                                                           const std::string& url,
                                                           const std::string& bench, int samples,
                                                           int drainMs, int paceMs) {
    return std::make_unique<testing_support::ChildProcess>(
        STORE_BENCH_PROGRAM,
        std::vector<std::string>{outboxPath, url, bench, std::to_string(samples),
                                 std::to_string(drainMs), std::to_string(paceMs)});
}

}  // namespace store_testing
