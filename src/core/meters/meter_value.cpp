#include "core/meters/meter_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace core {
namespace {

// The reading's columns less its sign: digits and one point.
constexpr int kReadingDigits = 5;

// A magnitude as the significant digits of its shortest exact text and the count of them that
// lie before the point (zero or less for a magnitude below 0.1).
struct Decimal {
    std::string digits;
    int beforePoint = 0;
};

Decimal DecimalOf(double magnitude) {
    char text[64];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    const std::string_view written(text, static_cast<std::size_t>(end.ptr - text));
    const std::size_t exponentAt = written.find('e');
    Decimal decimal;
    for (const char c : written.substr(0, exponentAt))
        if (c != '.') decimal.digits += c;
    int exponent = 0;
    const std::string_view exponentText = written.substr(exponentAt + 1);
    const char* from = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(from, exponentText.data() + exponentText.size(), exponent);
    decimal.beforePoint = exponent + 1;
    return decimal;
}

// The magnitude in units of 10^-decimals, rounded half away from zero, as decimal digits with
// no leading zeros ("" for zero).
std::string RoundedUnits(const Decimal& decimal, int decimals) {
    const int kept = decimal.beforePoint + decimals;
    if (kept < 0) return "";
    std::string units = decimal.digits.substr(0, static_cast<std::size_t>(kept));
    units.resize(static_cast<std::size_t>(kept), '0');
    const bool roundUp = static_cast<std::size_t>(kept) < decimal.digits.size() &&
                         decimal.digits[static_cast<std::size_t>(kept)] >= '5';
    if (roundUp) {
        std::size_t at = units.size();
        while (at > 0 && units[at - 1] == '9')
            units[--at] = '0';
        if (at == 0)
            units.insert(units.begin(), '1');
        else
            ++units[at - 1];
    }
    const std::size_t first = units.find_first_not_of('0');
    return first == std::string::npos ? "" : units.substr(first);
}

int DecimalsFor(int integerDigits) {
    return integerDigits <= kReadingDigits ? kReadingDigits - integerDigits : 0;
}

// The units rounded to the decimals that fit, and those decimals. A carry that lengthens the
// integer part takes one decimal away, from the unrounded digits again.
std::string FittedUnits(const Decimal& decimal, int& decimals) {
    int integerDigits = decimal.beforePoint > 1 ? decimal.beforePoint : 1;
    decimals = DecimalsFor(integerDigits);
    std::string units = RoundedUnits(decimal, decimals);
    if (static_cast<int>(units.size()) > integerDigits + decimals && decimals > 0) {
        decimals = DecimalsFor(integerDigits + 1);
        units = RoundedUnits(decimal, decimals);
    }
    return units;
}

bool FitsInt32(const std::string& units) {
    std::int32_t parsed = 0;
    const std::from_chars_result end =
        std::from_chars(units.data(), units.data() + units.size(), parsed);
    return end.ec == std::errc();
}

}  // namespace

std::string LoggedReading(const MeterValue& value) {
    if (value.state != MeterValue::State::kNumber || !std::isfinite(value.milli)) return "";
    int decimals = 0;
    std::string units = value.milli == 0.0
                            ? std::string()
                            : FittedUnits(DecimalOf(std::fabs(value.milli)), decimals);
    if (units.empty()) decimals = DecimalsFor(1);
    // At least one digit before the point.
    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    if (units.size() < width) units.insert(units.begin(), width - units.size(), '0');
    if (!FitsInt32(units)) return "";
    const std::size_t point = units.size() - static_cast<std::size_t>(decimals);
    const bool negative = std::signbit(value.milli) && units != std::string(units.size(), '0');
    std::string reading(1, negative ? '-' : ' ');
    reading.append(units, 0, point).append(1, '.').append(units, point);
    return reading;
}

}  // namespace core
