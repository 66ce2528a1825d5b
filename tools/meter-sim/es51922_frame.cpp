#include "es51922_frame.h"

#include <array>

namespace meter_sim {

namespace {

constexpr char kFunctionVolts = ';';
constexpr char kBase = 0x30;
constexpr char kSign = 0x04;
constexpr char kOverload = 0x01;
constexpr char kDc = 0x08;
constexpr char kAuto = 0x02;

constexpr std::size_t kDigitCount = 5;

struct Es51922Range {
    Range range;
    char code;
};

constexpr std::array<Es51922Range, 5> kRanges{{
    {{0.01, 21999}, '4'},
    {{0.1, 21999}, '0'},
    {{1.0, 21999}, '1'},
    {{10.0, 21999}, '2'},
    {{100.0, 21999}, '3'},
}};

}  // namespace

std::string Es51922Frame(Sample sample) {
    const Display display = Autorange(kRanges, sample);
    std::string frame(1, kRanges[display.range].code);
    frame += ZeroPaddedDigits(display.count, kDigitCount);
    frame += kFunctionVolts;
    frame += static_cast<char>(kBase | (display.negative ? kSign : 0) |
                               (display.overload ? kOverload : 0));
    frame += kBase;
    frame += kBase;
    frame += static_cast<char>(kBase | kDc | kAuto);
    frame += kBase;
    frame += "\r\n";
    return frame;
}

}  // namespace meter_sim
