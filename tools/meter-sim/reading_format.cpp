#include "reading_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/reply_layout.h"

namespace meter_sim {

namespace {

constexpr std::size_t kMagnitudeLength = core::reply_layout::kReadingWidth - 1;

std::int64_t PowerOfTen(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The magnitude in units of 10^-decimals, at most all nines in digit_count digits.
std::int64_t ScaledMagnitude(double value, int decimals, int digit_count) {
    const std::int64_t largest = PowerOfTen(digit_count) - 1;
    // Capping before rounding keeps huge values from overflowing the integer.
    const double scaled = std::min(std::fabs(value) * static_cast<double>(PowerOfTen(decimals)),
                                   static_cast<double>(largest) + 1.0);
    return std::min(static_cast<std::int64_t>(std::llround(scaled)), largest);
}

std::string ZeroPadded(std::int64_t number, int width) {
    std::string digits = std::to_string(number);
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

}  // namespace

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

std::string FormatReading(double value, int decimals) {
    decimals = ClampDecimals(decimals);
    const int digit_count = static_cast<int>(kMagnitudeLength) - (decimals > 0 ? 1 : 0);
    const std::int64_t magnitude = ScaledMagnitude(value, decimals, digit_count);
    const std::string digits = ZeroPadded(magnitude, digit_count);
    const std::size_t whole_digits = digits.size() - static_cast<std::size_t>(decimals);
    std::string reading(1, (value < 0 && magnitude > 0) ? '-' : ' ');
    reading.append(digits, 0, whole_digits);
    if (decimals > 0) reading.append(".").append(digits, whole_digits);
    return reading;
}

std::string FormatReply(std::string_view lead, double value, int decimals, std::string_view trail) {
    std::string reply(lead);
    reply += FormatReading(value, decimals);
    reply += trail;
    reply += '\r';
    return reply;
}

}  // namespace meter_sim
