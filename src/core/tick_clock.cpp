#include "core/tick_clock.h"

#include <ctime>

namespace core {

Ticks SystemTickClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return TicksFromCounter(static_cast<std::uint32_t>(ms));
}

}  // namespace core
