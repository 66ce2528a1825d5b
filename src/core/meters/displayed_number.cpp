#include "core/meters/displayed_number.h"

#include <utility>

namespace core {
namespace {

constexpr int kMilliShift = 3;

double PowerOfTen(int exponent) {
    double power = 1.0;
    for (; exponent > 0; --exponent)
        power *= 10.0;
    return power;
}

}  // namespace

MeterValue DisplayedNumber(bool negative, std::int64_t digits, int decimals, int prefix,
                           std::string unit, MeterValue::Coupling coupling) {
    // One multiplication or one division by an exact power of ten: a single rounding.
    const int exponent = prefix + kMilliShift - decimals;
    const double magnitude = static_cast<double>(digits);
    const double milli =
        exponent >= 0 ? magnitude * PowerOfTen(exponent) : magnitude / PowerOfTen(-exponent);
    return {MeterValue::State::kNumber, negative ? -milli : milli, std::move(unit), coupling};
}

MeterValue::Coupling CouplingOf(bool ac, bool dc) {
    if (ac && dc) return MeterValue::Coupling::kAcDc;
    if (ac) return MeterValue::Coupling::kAc;
    if (dc) return MeterValue::Coupling::kDc;
    return MeterValue::Coupling::kNone;
}

}  // namespace core
