#include "core/meters/sigrok_line.h"

#include <gtest/gtest.h>

#include <string>

#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

struct LineCase {
    std::string line;
    MeterValue value;
};

TEST(SigrokLine, ReadsTheValueItsUnitAndPrefixAndTheCoupling) {
    const LineCase cases[] = {
        // As the demo device prints them.
        {"A0: -10.0000 V DC\n", Number(-10000, "V", Coupling::kDc)},
        {"A1: 0.0 mV DC", Number(0, "V", Coupling::kDc)},
        {"A1: 3.0902 V DC", Number(3090.2, "V", Coupling::kDc)},
        {"P1: 1.2345 kΩ AUTO", Number(1234500, "Ω")},
        {"P1: 12.34 MΩ", Number(1.234e10, "Ω")},
        {"P1: 230.1 V AC RMS AUTO\r\n", Number(230100, "V", Coupling::kAc)},
        {"P1: 12.5 mA DC", Number(12.5, "A", Coupling::kDc)},
        {"P1: 470 µA AC", Number(0.47, "A", Coupling::kAc)},
        {"P1: 22.0 nF", Number(2.2e-5, "F")},
        {"P1: 1.5 pF", Number(1.5e-9, "F")},
        // The finest prefix it prints, for the stray capacitance of open leads.
        {"P1: 150.0 fF", Number(1.5e-10, "F")},
        {"P1: -3.2 fA DC", Number(-3.2e-12, "A", Coupling::kDc)},
        {"P1: 50.00 Hz", Number(50000, "Hz")},
        {"P1: 1.2 GHz", Number(1.2e12, "Hz")},
        {"P1: 25.3 °C", Number(25300, "°C")},
        {"P1: 45.0 %", Number(45000, "%")},
        {"P1: 12 ms", Number(12, "s")},
        {"P1: 3.0 m", Number(3000, "m")},
        {"P1: 0.5", Number(500, "")},
        {"P1: 0.5 V AC DC", Number(500, "V", Coupling::kAcDc)},
        {"P1: inf V DC", Overload("V")},
        {"P1: -inf MΩ", Overload("Ω")},
        {"P1: nan V", Unreadable()},
        {"P1: V DC", Unreadable()},
        {"P1:", Unreadable()},
        {"1.234 V", Unreadable()},
        {": 1.234 V", Unreadable()},
        {"", Unreadable()},
        {"P1: 1,234 V", Unreadable()},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        ExpectValue(ParseSigrokLine(c.line), c.value);
    }
}

}  // namespace
}  // namespace core
