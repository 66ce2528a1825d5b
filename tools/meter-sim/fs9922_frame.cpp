#include "fs9922_frame.h"

#include <array>
#include <cstdint>

namespace meter_sim {

namespace {

constexpr char kAuto = 0x20;
constexpr char kDc = 0x10;
constexpr char kBarNegative = 0x01;
constexpr char kMilli = 0x40;
constexpr auto kVolt = static_cast<char>(0x80);

constexpr std::string_view kOverloadDigits = "?0:?";
constexpr char kOverloadPoint = '2';  // "0.L": the point after the second digit
constexpr std::size_t kDigitCount = 4;

struct Fs9922Range {
    Range range;
    char point;
    bool milli;
};

constexpr std::array<Fs9922Range, 5> kRanges{{
    {{0.1, 5999}, '4', true},
    {{1.0, 5999}, '1', false},
    {{10.0, 5999}, '2', false},
    {{100.0, 5999}, '4', false},
    {{1000.0, 5999}, '0', false},
}};

}  // namespace

std::string Fs9922Frame(Sample sample) {
    const Display display = Autorange(kRanges, sample);
    std::string frame(1, display.negative ? '-' : '+');
    if (display.overload) {
        frame.append(kOverloadDigits).append(" ").push_back(kOverloadPoint);
    } else {
        frame.append(ZeroPaddedDigits(display.count, kDigitCount)).append(" ");
        frame.push_back(kRanges[display.range].point);
    }
    frame.push_back(static_cast<char>(kAuto | kDc | (display.negative ? kBarNegative : 0)));
    frame.push_back('\0');
    frame.push_back(kRanges[display.range].milli ? kMilli : '\0');
    frame.push_back(kVolt);
    frame.push_back('\0');
    frame.append("\r\n");
    return frame;
}

}  // namespace meter_sim
