#pragma once
// Decimal numbers as instruments write them, read in the C locale whatever the program's is.

#include <optional>
#include <string_view>

namespace core {

// An optional sign, digits with at most one "." (at least one digit in all), and an optional
// exponent ("e" or "E", an optional sign, digits), nothing else; its value times 10^shift,
// rounded once. Nothing for any other text and for a value beyond the range of a double
// either way.
std::optional<double> ScaledDecimal(std::string_view text, int shift);

}  // namespace core
