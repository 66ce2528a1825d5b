#include "store/store_time.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

namespace store {

std::int64_t ToEpochMs(WallTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::string TimestampText(std::int64_t epochMs) {
    // Floor division, so that a time before the epoch keeps its milliseconds positive.
    std::int64_t seconds = epochMs / 1000;
    std::int64_t millis = epochMs % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    char text[48];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03" PRId64 "+00", millis);
    return text;
}

}  // namespace store
