#pragma once
// The wall-clock times the store keeps: milliseconds since the epoch in the outbox, a
// timestamptz text with its UTC offset on the way to the server.

#include <chrono>
#include <cstdint>
#include <string>

namespace store {

using WallTime = std::chrono::system_clock::time_point;

std::int64_t ToEpochMs(WallTime time);

// "2026-12-25 09:10:37.123+00", which PostgreSQL reads as a timestamptz.
std::string TimestampText(std::int64_t epochMs);

}  // namespace store
