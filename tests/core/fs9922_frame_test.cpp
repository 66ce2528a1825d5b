#include "core/meters/fs9922_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

// An annunciator: its status byte (7 to 10) and bit.
struct Flag {
    std::size_t byte;
    int bit;
};

constexpr Flag kAuto{7, 5}, kDc{7, 4}, kAc{7, 3}, kNanoSign{8, 1}, kMicroSign{9, 7},
    kMilliSign{9, 6}, kKiloSign{9, 5}, kMegaSign{9, 4}, kDiode{9, 2}, kPercent{9, 1}, kVolt{10, 7},
    kAmpere{10, 6}, kOhm{10, 5}, kHfe{10, 4}, kHertz{10, 3}, kFarad{10, 2}, kCelsius{10, 1},
    kFahrenheit{10, 0};

// The sign and four digits ("+1234"), the point's byte, the annunciators lit; the bar graph
// byte is left 0.
std::string Frame(std::string_view signAndDigits, char point, std::initializer_list<Flag> flags) {
    std::array<unsigned char, 4> status{};
    for (const Flag& flag : flags)
        status[flag.byte - 7] |= static_cast<unsigned char>(1 << flag.bit);
    std::string frame(signAndDigits);
    frame += ' ';
    frame += point;
    for (const unsigned char byte : status)
        frame += static_cast<char>(byte);
    frame += std::string("\0\r\n", 3);
    return frame;
}

const std::string kVolts = Frame("+1234", '1', {kAuto, kDc, kVolt});
const std::string kAmps = Frame("-0567", '2', {kMilliSign, kAmpere});

TEST(Fs9922Frame, FindsTheNewestFrameAndReadsItsDigitsAndStatus) {
    const FrameCase cases[] = {
        // The two example frames of the published description: +5.000 V DC (auto range), and
        // an overload on the megohm range.
        {"published 5.000 V",
         std::string("\x2B\x35\x30\x30\x30\x20\x31\x31\x00\x00\x80\x32\r\n", 14), 0,
         Number(5000, "V", Coupling::kDc)},
        {"published overload",
         std::string("\x2B\x3F\x30\x3A\x3F\x20\x32\x21\x00\x10\x20\x3D\r\n", 14), 0, Overload("Ω")},
        {"digits 0 to 3, no point", Frame("+0123", '0', {kVolt}), 0, Number(123000, "V")},
        {"digits 4 to 7, d.ddd", Frame("+4567", '1', {kVolt}), 0, Number(4567, "V")},
        {"digits 8 9 0 1, dd.dd, minus", Frame("-8901", '2', {kDc, kVolt}), 0,
         Number(-89010, "V", Coupling::kDc)},
        {"ddd.d, millivolts AC", Frame("+2345", '4', {kAc, kMilliSign, kVolt}), 0,
         Number(234.5, "V", Coupling::kAc)},
        {"nanofarads", Frame("+1234", '2', {kNanoSign, kFarad}), 0, Number(1.234e-5, "F")},
        {"microamperes", Frame("+5000", '4', {kMicroSign, kAmpere}), 0, Number(0.5, "A")},
        {"kilohms", Frame("+6000", '1', {kKiloSign, kOhm}), 0, Number(6e6, "Ω")},
        {"megahertz", Frame("+1000", '1', {kMegaSign, kHertz}), 0, Number(1e9, "Hz")},
        {"degrees Celsius", Frame("+0255", '4', {kCelsius}), 0, Number(25500, "°C")},
        {"degrees Fahrenheit", Frame("-0040", '0', {kFahrenheit}), 0, Number(-40000, "°F")},
        {"percent", Frame("+0505", '4', {kPercent}), 0, Number(50500, "%")},
        {"diode mode reads volts", Frame("+0512", '1', {kDiode}), 0, Number(512, "V")},
        {"hFE has no unit kept", Frame("+0100", '0', {kHfe}), 0, Unreadable()},
        {"an unknown point place", Frame("+1234", '3', {kVolt}), 0, Unreadable()},
        {"a non-digit", Frame("+12?4", '1', {kVolt}), 0, Unreadable()},
        {"two prefixes", Frame("+1234", '1', {kMilliSign, kKiloSign, kVolt}), 0, Unreadable()},
        {"two units", Frame("+1234", '1', {kVolt, kAmpere}), 0, Unreadable()},
        {"no unit", Frame("+1234", '1', {kAuto}), 0, Unreadable()},
        {"a cut frame", kVolts.substr(0, 12), std::nullopt, {}},
        {"split across two reads", kVolts, 0, Number(1234, "V", Coupling::kDc), 9},
        {"back to back", kVolts + kAmps, 14, Number(-5.67, "A")},
        {"garbage before", std::string("\r\n\xff+") + kAmps, 4, Number(-5.67, "A")},
        {"garbage between", kVolts + "x\r\n" + kAmps, 17, Number(-5.67, "A")},
        {"sync lost in the middle", kVolts.substr(0, 8) + kAmps, 8, Number(-5.67, "A")},
        {"a newer frame still on its way", kVolts + kAmps.substr(0, 13), 0,
         Number(1234, "V", Coupling::kDc)},
        {"no sign", WithFirstByte(kVolts, 'x'), std::nullopt, {}},
    };
    for (const FrameCase& c : cases)
        CheckFrameCase(c, NewestFs9922Frame, ParseFs9922);
}

}  // namespace
}  // namespace core
