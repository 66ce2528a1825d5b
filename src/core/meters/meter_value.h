#pragma once
// A meter's reading as any of its protocols gives it, and the text the log keeps for it.

#include <string>
#include <utility>

namespace core {

struct MeterValue {
    enum class State { kNumber, kOverload, kUnreadable };
    // What the meter says of the signal's coupling, where it says anything.
    enum class Coupling { kNone, kDc, kAc, kAcDc };

    State state = State::kUnreadable;
    // Thousandths of the base unit: mV for volts, mA, mΩ, mHz, mF, m°C, thousandths of a percent.
    double milli = 0.0;
    // The base unit ("V", "A", "Ω", "Hz", "F", "°C", "%"); empty where the reply names none.
    std::string unit;
    Coupling coupling = Coupling::kNone;
};

inline MeterValue UnreadableValue() {
    return {};
}

inline MeterValue OverloadValue(std::string unit) {
    return {MeterValue::State::kOverload, 0.0, std::move(unit), MeterValue::Coupling::kNone};
}

// The reading the log keeps for a number: its thousandths of the base unit (millivolts, as
// the full range is typed), as a sign column (a blank or "-", as the standard meter's reply
// has it, so that the replay takes the log line for a sample), the digits and exactly one ".",
// seven characters while the integer part has at most five digits (" 1.2346", "-0.0012",
// " 12345."), and the whole integer with the point last beyond that (" 230000." for 230 V).
// Rounded half away from zero.
// It reads back to the same number through ConvertReading. Empty for an overload, an
// unreadable value, and a number whose digits do not fit a signed 32-bit integer.
std::string LoggedReading(const MeterValue& value);

}  // namespace core
