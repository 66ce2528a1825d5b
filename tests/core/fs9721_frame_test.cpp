#include "core/meters/fs9721_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "meter_frame_case.h"

namespace core {
namespace {

using namespace meter_cases;

// An annunciator: its byte (0 to 13) and its bit in the low nibble.
struct Flag {
    std::size_t byte;
    int bit;
};

constexpr Flag kAc{0, 3}, kDc{0, 2}, kAuto{0, 1}, kMicroSign{9, 3}, kNanoSign{9, 2},
    kKiloSign{9, 1}, kDiode{9, 0}, kMilliSign{10, 3}, kPercent{10, 2}, kMegaSign{10, 1},
    kFarad{11, 3}, kOhm{11, 2}, kAmpere{12, 3}, kVolt{12, 2}, kHertz{12, 1};

// The lit segments of each shown character, lettered as the chip's description letters them:
// C top, B upper left, G upper right, F middle, A lower left, E lower right, D bottom. "?" is a
// pattern that is no character.
const std::map<char, std::string_view> kShapes = {
    {'0', "ABCDEG"}, {'1', "EG"},     {'2', "ACDFG"}, {'3', "CDEFG"},   {'4', "BEFG"},
    {'5', "BCDEF"},  {'6', "ABCDEF"}, {'7', "CEG"},   {'8', "ABCDEFG"}, {'9', "BCDEFG"},
    {'L', "ABD"},    {' ', ""},       {'?', "A"}};

// Digit k's segments A B C are bits 2 1 0 of byte 2k+1, D E F G bits 3 2 1 0 of byte 2k+2; the
// minus sign is bit 3 of byte 1 and the point before digit k bit 3 of byte 2k+1.
std::array<int, kChipFrameSize> DisplayNibbles(std::string_view display) {
    std::array<int, kChipFrameSize> nibbles{};
    if (display.starts_with('-')) {
        nibbles[1] |= 8;
        display.remove_prefix(1);
    }
    std::size_t digit = 0;
    for (const char c : display) {
        if (c == '.') {
            nibbles[2 * digit + 1] |= 8;
            continue;
        }
        for (const char segment : kShapes.at(c)) {
            const int index = segment - 'A';
            if (index < 3)
                nibbles[2 * digit + 1] |= 1 << (2 - index);
            else
                nibbles[2 * digit + 2] |= 1 << (6 - index);
        }
        ++digit;
    }
    return nibbles;
}

std::string Frame(std::string_view display, std::initializer_list<Flag> flags) {
    std::array<int, kChipFrameSize> nibbles = DisplayNibbles(display);
    for (const Flag& flag : flags)
        nibbles[flag.byte] |= 1 << flag.bit;
    std::string frame;
    for (std::size_t at = 0; at < kChipFrameSize; ++at)
        frame += static_cast<char>((at + 1) << 4 | static_cast<std::size_t>(nibbles[at]));
    return frame;
}

const std::string kVolts = Frame("1.234", {kDc, kAuto, kVolt});
const std::string kOhms = Frame("-56.78", {kKiloSign, kOhm});

TEST(Fs9721Frame, FindsTheNewestFrameAndReadsItsSegments) {
    const FrameCase cases[] = {
        {"digits 0 to 3", Frame("0123", {kDc, kVolt}), 0, Number(123000, "V", Coupling::kDc)},
        {"digits 4 to 7, first point", Frame("4.567", {kVolt}), 0, Number(4567, "V")},
        {"digits 8 9 0 1, second point, millivolts", Frame("89.01", {kMilliSign, kVolt}), 0,
         Number(89.01, "V")},
        {"minus, third point, kilohms", Frame("-123.4", {kKiloSign, kOhm}), 0,
         Number(-123400000, "Ω")},
        {"nanofarads", Frame("12.34", {kNanoSign, kFarad}), 0, Number(1.234e-5, "F")},
        {"microamperes, AC", Frame("123.4", {kAc, kMicroSign, kAmpere}), 0,
         Number(0.1234, "A", Coupling::kAc)},
        {"milliamperes", Frame("56.78", {kMilliSign, kAmpere}), 0, Number(56.78, "A")},
        {"megohms", Frame("1.234", {kMegaSign, kOhm}), 0, Number(1.234e9, "Ω")},
        {"kilohertz", Frame("9.999", {kKiloSign, kHertz}), 0, Number(9.999e6, "Hz")},
        {"percent", Frame("50.00", {kPercent}), 0, Number(50000, "%")},
        {"diode mode reads volts", Frame("0.512", {kDiode}), 0, Number(512, "V")},
        {"AC and DC", Frame("0.000", {kAc, kDc, kVolt}), 0, Number(0, "V", Coupling::kAcDc)},
        {"a leading blank", Frame(" 123", {kVolt}), 0, Number(123000, "V")},
        {"0L is an overload", Frame(" .0L ", {kMegaSign, kOhm}), 0, Overload("Ω")},
        {"a pattern that is no digit", Frame("1?34", {kVolt}), 0, Unreadable()},
        {"a blank after a digit", Frame("1 34", {kVolt}), 0, Unreadable()},
        {"L without the 0", Frame("1L  ", {kVolt}), 0, Unreadable()},
        {"two points", Frame("1.2.34", {kVolt}), 0, Unreadable()},
        {"two prefixes", Frame("1.234", {kMilliSign, kKiloSign, kVolt}), 0, Unreadable()},
        {"two units", Frame("1.234", {kVolt, kAmpere}), 0, Unreadable()},
        // The description's frame with every payload bit clear: a blank display, no unit.
        {"the all-clear frame", "\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0\xd0\xe0", 0,
         Unreadable()},
        {"a cut frame", kVolts.substr(0, 10), std::nullopt, {}},
        {"split across two reads", kVolts, 0, Number(1234, "V", Coupling::kDc), 6},
        {"back to back", kVolts + kOhms, 14, Number(-56780000, "Ω")},
        {"garbage before", std::string("\x00\xff\x1f", 3) + kOhms, 3, Number(-56780000, "Ω")},
        {"garbage between", kVolts + "xyz" + kOhms, 17, Number(-56780000, "Ω")},
        {"sync lost in the middle", kVolts.substr(0, 7) + kOhms, 7, Number(-56780000, "Ω")},
        {"a newer frame still on its way", kVolts + kOhms.substr(0, 9), 0,
         Number(1234, "V", Coupling::kDc)},
        {"bytes out of order", kVolts.substr(7) + kVolts.substr(0, 7), std::nullopt, {}},
    };
    for (const FrameCase& c : cases)
        CheckFrameCase(c, NewestFs9721Frame, ParseFs9721);
}

TEST(Fs9721Frame, DroppingTheStaleBytesKeepsTheFrameStillOnItsWay) {
    const std::string firstRead = std::string(20, '\x55') + kVolts.substr(0, 10);
    ASSERT_FALSE(NewestFs9721Frame(firstRead));
    const std::string waiting = firstRead.substr(StaleBytes(firstRead.size())) + kVolts.substr(10);
    const std::optional<FrameSpan> span = NewestFs9721Frame(waiting);
    ASSERT_TRUE(span);
    EXPECT_EQ(waiting.substr(span->start, kChipFrameSize), kVolts);
}

}  // namespace
}  // namespace core
