#include "core/meters/es51922_frame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

// Function codes and status bits as the chip's description lists them.
constexpr char kVoltage = 0x3B, kAutoMicroamps = 0x3D, kAutoMilliamps = 0x3F, kAmps22 = 0x30,
               kManualAmps = 0x39, kOhms = 0x33, kContinuity = 0x35, kFrequency = 0x32,
               kCapacitance = 0x36, kDiode = 0x31, kTemperature = 0x34;
constexpr int kJudge = 8, kSign = 4, kOverloaded = 1;  // status
constexpr int kDcBit = 8, kAcBit = 4, kVaHz = 1;       // option 3
constexpr int kVbar = 4;                               // option 4

struct Fields {
    char range;
    std::string_view digits;  // five
    char function;
    int status = 0;
    int option3 = 0;
    int option4 = 0;
};

char Coded(int bits) {
    return static_cast<char>(0x30 | bits);
}

std::string Frame(const Fields& f) {
    std::string frame(1, f.range);
    frame += f.digits;
    frame += f.function;
    frame += Coded(f.status);
    frame += Coded(0);
    frame += Coded(0);
    frame += Coded(f.option3);
    frame += Coded(f.option4);
    return frame + "\r\n";
}

// The frame as an 8-bit read of 7O1 gives it: the parity bit in bit 7.
std::string WithParity(std::string frame) {
    for (char& byte : frame) {
        const unsigned bits = static_cast<unsigned char>(byte);
        if (std::popcount(bits) % 2 == 0) byte = static_cast<char>(bits | 0x80);
    }
    return frame;
}

const std::string kVolts = Frame({'1', "12345", kVoltage, 0, kDcBit});
const std::string kAmps = Frame({'0', "01234", kAutoMilliamps, kSign});

TEST(Es51922Frame, FindsTheNewestFrameAndReadsItsRangeAndFunction) {
    const FrameCase cases[] = {
        {"every volts range: 2.2000 V", Frame({'0', "01234", kVoltage}), 0, Number(123.4, "V")},
        {"22.000 V, DC", kVolts, 0, Number(12345, "V", Coupling::kDc)},
        {"220.00 V, AC, minus", Frame({'2', "06789", kVoltage, kSign, kAcBit}), 0,
         Number(-67890, "V", Coupling::kAc)},
        {"2200.0 V", Frame({'3', "10000", kVoltage}), 0, Number(1e6, "V")},
        {"220.00 mV", Frame({'4', "09876", kVoltage}), 0, Number(98.76, "V")},
        {"no volts range 5", Frame({'5', "09876", kVoltage}), 0, Unreadable()},
        {"diode", Frame({'0', "05120", kDiode}), 0, Number(512, "V")},
        {"220.00 µA", Frame({'0', "12345", kAutoMicroamps}), 0, Number(0.12345, "A")},
        {"2200.0 µA", Frame({'1', "12345", kAutoMicroamps}), 0, Number(1.2345, "A")},
        {"220.00 A on the µA function with VBAR",
         Frame({'0', "12345", kAutoMicroamps, 0, 0, kVbar}), 0, Number(123450, "A")},
        {"22.000 mA", Frame({'0', "12345", kAutoMilliamps}), 0, Number(12.345, "A")},
        {"220.00 mA", Frame({'1', "12345", kAutoMilliamps}), 0, Number(123.45, "A")},
        {"22.000 A", Frame({'0', "12345", kAmps22}), 0, Number(12345, "A")},
        {"manual 22000 A", Frame({'4', "12345", kManualAmps}), 0, Number(12345000, "A")},
        {"220.00 Ω", Frame({'0', "12345", kOhms}), 0, Number(123450, "Ω")},
        {"2.2000 kΩ", Frame({'1', "12345", kOhms}), 0, Number(1234500, "Ω")},
        {"220.00 MΩ", Frame({'6', "12345", kOhms}), 0, Number(1.2345e11, "Ω")},
        {"continuity", Frame({'0', "00012", kContinuity}), 0, Number(120, "Ω")},
        {"22.00 Hz", Frame({'0', "02200", kFrequency, kJudge}), 0, Number(22000, "Hz")},
        {"22.000 kHz", Frame({'3', "12345", kFrequency, kJudge}), 0, Number(12345000, "Hz")},
        {"220.00 MHz", Frame({'7', "12345", kFrequency, kJudge}), 0, Number(1.2345e11, "Hz")},
        {"duty cycle has no scale given", Frame({'0', "05000", kFrequency}), 0, Unreadable()},
        {"22.000 nF", Frame({'0', "12345", kCapacitance}), 0, Number(1.2345e-5, "F")},
        {"2.2000 µF", Frame({'2', "12345", kCapacitance}), 0, Number(1.2345e-3, "F")},
        {"220.00 mF", Frame({'7', "12345", kCapacitance}), 0, Number(123.45, "F")},
        {"temperature has no scale given", Frame({'0', "00250", kTemperature}), 0, Unreadable()},
        {"a frequency on the volts function", Frame({'0', "12345", kVoltage, 0, kVaHz}), 0,
         Unreadable()},
        {"OL", Frame({'1', "00000", kOhms, kOverloaded}), 0, Overload("Ω")},
        {"a non-digit", Frame({'0', "12:45", kVoltage}), 0, Unreadable()},
        {"the parity bit is ignored", WithParity(kVolts), 0, Number(12345, "V", Coupling::kDc)},
        {"a cut frame", kVolts.substr(0, 13), std::nullopt, {}},
        {"split across two reads", kVolts, 0, Number(12345, "V", Coupling::kDc), 5},
        {"back to back", kVolts + kAmps, 14, Number(-1.234, "A")},
        {"garbage before", std::string("\x01\r\n") + kAmps, 3, Number(-1.234, "A")},
        {"garbage between", kVolts + "\x7f\x02" + kAmps, 16, Number(-1.234, "A")},
        {"sync lost in the middle", kVolts.substr(0, 6) + kAmps, 6, Number(-1.234, "A")},
        {"a newer frame still on its way", kVolts + kAmps.substr(0, 12), 0,
         Number(12345, "V", Coupling::kDc)},
        {"a field outside 0x30 to 0x3F", WithFirstByte(kVolts, '\x41'), std::nullopt, {}},
    };
    for (const FrameCase& c : cases)
        CheckFrameCase(c, NewestEs51922Frame, ParseEs51922);
}

}  // namespace
}  // namespace core
