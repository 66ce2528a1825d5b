#pragma once
// The rows of the time span group, in its order: how many ticks a sample waits, the full span
// in seconds, the chart's x divisor, and the span's name on the command line.

#include <array>
#include <cstdint>

namespace app {

struct TimeSpan {
    const char* reload;
    const char* fullSeconds;
    std::int32_t divisor;
    const char* optionName;
};

inline constexpr std::array<TimeSpan, 5> kTimeSpans = {{
    {"0", "1800", 33, "30m"},
    {"1", "3600", 66, "1h"},
    {"3", "7200", 133, "2h"},
    {"19", "36000", 666, "10h"},
    {"23", "86400", 1464, "24h"},
}};

}  // namespace app
