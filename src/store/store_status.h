#pragma once
// What the store holds, per bench: for `--store-status URL`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/pg_connection.h"

namespace store {

struct BenchStatus {
    std::string bench;
    std::optional<std::int64_t> lastSampleMs;  // epoch milliseconds; none before any sample
    std::int64_t samples = 0;
};

// Every bench of the store at url, by name; none when the store has no tables yet. Raises
// core::Error for a URL MakeStoreConfig refuses, and StoreError when the server cannot be
// reached or does not answer before the deadline.
std::vector<BenchStatus> StoreStatus(const std::string& url, Deadline deadline);

// One line per bench: "<bench>  <last sample, local time YYYY-MM-DD HH:MM:SS or ->  <count>".
std::string StoreStatusText(const std::vector<BenchStatus>& benches);

}  // namespace store
