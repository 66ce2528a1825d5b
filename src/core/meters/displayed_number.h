#pragma once
// A number as a meter's display shows it, turned into a MeterValue: the digits as an integer,
// how many of them follow the point, and the unit's SI prefix.

#include <cstdint>
#include <string>

#include "core/meters/meter_value.h"

namespace core {

// The SI prefixes a display names, as powers of ten.
inline constexpr int kNano = -9;
inline constexpr int kMicro = -6;
inline constexpr int kMilli = -3;
inline constexpr int kNoPrefix = 0;
inline constexpr int kKilo = 3;
inline constexpr int kMega = 6;

// (negative ? -1 : 1) * digits / 10^decimals * 10^prefix of the unit, exact where a double
// holds it.
MeterValue DisplayedNumber(bool negative, std::int64_t digits, int decimals, int prefix,
                           std::string unit, MeterValue::Coupling coupling);

// The annunciators of one kind (prefixes, units) that are lit: how many, and what the last
// one stands for.
struct LitAnnunciators {
    int count = 0;
    int value = 0;
    void Add(bool on, int what) {
        if (!on) return;
        ++count;
        value = what;
    }
};

// The coupling from the two annunciators.
MeterValue::Coupling CouplingOf(bool ac, bool dc);

}  // namespace core
