#include "store/store_status.h"

#include <ctime>

#include "store/store_config.h"

namespace store {
namespace {

constexpr const char* kPerBench =
    "SELECT b.name, (extract(epoch FROM max(s.taken_at)) * 1000)::bigint, count(s.seq) "
    "FROM bench b LEFT JOIN record r ON r.bench = b.name LEFT JOIN sample s ON s.record = r.id "
    "GROUP BY b.name ORDER BY b.name";

std::string LocalTimeText(std::int64_t epochMs) {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::vector<BenchStatus> StoreStatus(const std::string& url, Deadline deadline) {
    PgConnection connection(MakeStoreConfig(url, "-").url, deadline);
    const Rows tables = connection.Exec("SELECT to_regclass('sample') IS NOT NULL", deadline);
    if (tables.empty() || tables[0][0] != "t") return {};
    std::vector<BenchStatus> benches;
    for (const auto& row : connection.Exec(kPerBench, deadline)) {
        BenchStatus& bench = benches.emplace_back();
        bench.bench = row[0];
        if (!row[1].empty()) bench.lastSampleMs = std::stoll(row[1]);
        bench.samples = std::stoll(row[2]);
    }
    return benches;
}

std::string StoreStatusText(const std::vector<BenchStatus>& benches) {
    std::string text;
    for (const BenchStatus& bench : benches) {
        text += bench.bench + "  " +
                (bench.lastSampleMs ? LocalTimeText(*bench.lastSampleMs) : std::string("-")) +
                "  " + std::to_string(bench.samples) + "\n";
    }
    return text;
}

}  // namespace store
