#pragma once
// One line of the acquisition tool's analog output for one channel, as it prints it while it
// runs: "A0: -10.0000 V DC", "P1: 1.2345 kΩ AUTO", "P1: inf V DC" for an overload.

#include <string_view>

#include "core/meters/meter_value.h"

namespace core {

// The line's value in thousandths of its unit's base unit, the unit without its SI prefix and
// the coupling among the flags after it. "inf" and "-inf" are an overload; any line that is
// not a channel, ": ", a number and optionally a unit and flags is unreadable.
MeterValue ParseSigrokLine(std::string_view line);

}  // namespace core
