#pragma once
// Strict number parsing for command-line values: the whole text must be the number.

#include <limits>
#include <string_view>

namespace meter_sim {

// A finite decimal number such as "12.5", "-3" or "+1e3"; raises core::Error naming what.
double ParseNumber(std::string_view text, std::string_view what);

// A decimal integer from minimum to maximum; raises core::Error naming what.
int ParseInteger(std::string_view text, std::string_view what, int minimum,
                 int maximum = std::numeric_limits<int>::max());

}  // namespace meter_sim
