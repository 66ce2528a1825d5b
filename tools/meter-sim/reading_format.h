#pragma once
// The meter's reply in the recorder's columns (core/reply_layout.h), its final character a
// carriage return.
//
// The reading is a sign column (blank or "-") followed by six characters: the
// magnitude rounded to the nearest multiple of 10^-decimals, zero-padded on the left,
// with a "." before the decimals when there are any. " 012.34", "-001.23", " 001234".
// A magnitude beyond what the six characters hold is clamped to all nines (" 999.99"),
// keeping its sign; a value that rounds to zero is shown without a sign.

#include <cstddef>
#include <string>
#include <string_view>

namespace meter_sim {

inline constexpr int kMaxDecimals = 4;  // keeps a digit before the point

// Brings a requested number of decimals into the range that fits the reading (0 to 4).
int ClampDecimals(int decimals);

// The 7-character reading for a finite value; decimals is clamped first.
std::string FormatReading(double value, int decimals);

// lead + reading + trail + CR.
std::string FormatReply(std::string_view lead, double value, int decimals, std::string_view trail);

}  // namespace meter_sim
