#pragma once
// The system's millisecond counter since start, cut to 32 bits and held as the signed
// 32-bit integer with the same bits. Sums and differences wrap modulo 2^32.

#include <cstdint>

namespace core {

using Ticks = std::int32_t;

// Wrapping 32-bit arithmetic on tick counts, without signed overflow.
constexpr Ticks TickAdd(Ticks a, Ticks b) {
    return static_cast<Ticks>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr Ticks TickSub(Ticks a, Ticks b) {
    return static_cast<Ticks>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr Ticks TicksFromCounter(std::uint32_t counter) {
    return static_cast<Ticks>(counter);
}

class TickClock {
public:
    virtual ~TickClock() = default;
    virtual Ticks Now() = 0;
};

// CLOCK_MONOTONIC milliseconds, cut to 32 bits.
class SystemTickClock : public TickClock {
public:
    Ticks Now() override;
};

}  // namespace core
