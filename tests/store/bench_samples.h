#pragma once
// The samples the test bench writes, the same on both sides: the program that writes them and
// the test that finds them in the store. Every 50th reading is an overload, which does not
// convert.

#include <chrono>
#include <cstdio>
#include <string>

#include "store/outbox.h"

namespace store_testing {

inline constexpr const char* kRange = "100";
// 2026-01-01 00:00:00 UTC, when the bench's first sample was taken.
inline constexpr std::chrono::milliseconds kFirstTaken{1'767'225'600'000};

inline store::SampleTaken BenchSample(int seq) {
    char reading[16];
    std::snprintf(reading, sizeof reading, " %03d.%02d", seq % 100, seq % 97);
    return {static_cast<std::int64_t>(seq) * 500,
            store::WallTime(kFirstTaken + std::chrono::milliseconds(seq * 500)),
            seq % 50 == 49 ? std::string("    O.L") : std::string(reading)};
}

inline store::RecordStart BenchRecord(const std::string& bench) {
    return {bench, store::WallTime(kFirstTaken), 3600, kRange, '.', false, "notes", "@header"};
}

}  // namespace store_testing
