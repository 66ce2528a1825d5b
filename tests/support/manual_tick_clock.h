#pragma once
// A tick counter that a test, probe or benchmark stands anywhere and moves by hand, in place
// of the system's.

#include <cstdint>

#include "core/tick_clock.h"

namespace testing_support {

class ManualTickClock : public core::TickClock {
public:
    explicit ManualTickClock(std::uint32_t counter = 0) : counter_(counter) {}
    core::Ticks Now() override { return core::TicksFromCounter(counter_); }
    void Set(std::uint32_t counter) { counter_ = counter; }
    void Advance(std::uint32_t ms) { counter_ += ms; }

private:
    std::uint32_t counter_;
};

}  // namespace testing_support
