#include "fs9721_frame.h"

#include <array>
#include <cstdint>

namespace meter_sim {

namespace {

// A digit's segments as 7 bits, A B C D E F G from bit 6 down: A B C go with the byte that
// holds the sign or the point before the digit, D E F G fill the byte after it.
constexpr std::array<std::uint8_t, 10> kDigitSegments{
    0x7D,  // 0: A B C D E G
    0x05,  // 1: E G
    0x5B,  // 2: A C D F G
    0x1F,  // 3: C D E F G
    0x27,  // 4: B E F G
    0x3E,  // 5: B C D E F
    0x7E,  // 6: A B C D E F
    0x15,  // 7: C E G
    0x7F,  // 8: all
    0x3F,  // 9: B C D E F G
};
constexpr std::uint8_t kLetterL = 0x68;  // A B D
constexpr std::uint8_t kBlank = 0x00;

constexpr std::uint8_t kFlagsDcAutoRs232 = 0x7;
constexpr std::uint8_t kSignOrPoint = 0x8;
constexpr std::uint8_t kMilli = 0x8;  // byte 10
constexpr std::uint8_t kVolt = 0x4;   // byte 12

constexpr std::size_t kDigitCount = 4;

struct Fs9721Range {
    Range range;
    std::size_t point;  // the digit the point follows; 0: none
    bool milli;
};

constexpr std::array<Fs9721Range, 5> kRanges{{
    {{0.1, 3999}, 3, true},
    {{1.0, 3999}, 1, false},
    {{10.0, 3999}, 2, false},
    {{100.0, 3999}, 3, false},
    {{1000.0, 3999}, 0, false},
}};

struct Lcd {
    std::array<std::uint8_t, kDigitCount> digits{};
    std::size_t point = 0;
    bool negative = false;
    bool milli = false;
};

Lcd LcdOf(Sample sample) {
    const Display display = Autorange(kRanges, sample);
    Lcd lcd;
    lcd.milli = kRanges[display.range].milli;
    if (display.overload) {
        lcd.digits = {kBlank, kDigitSegments[0], kLetterL, kBlank};
        lcd.point = 2;
        return lcd;
    }
    const std::string digits = ZeroPaddedDigits(display.count, kDigitCount);
    for (std::size_t i = 0; i < kDigitCount; ++i)
        lcd.digits[i] = kDigitSegments[static_cast<std::size_t>(digits[i] - '0')];
    lcd.point = kRanges[display.range].point;
    lcd.negative = display.negative;
    return lcd;
}

}  // namespace

std::string Fs9721Frame(Sample sample) {
    const Lcd lcd = LcdOf(sample);
    std::array<std::uint8_t, 14> nibbles{};
    nibbles[0] = kFlagsDcAutoRs232;
    for (std::size_t i = 0; i < kDigitCount; ++i) {
        // The sign goes before digit 1, the point DPi before digit i + 1.
        const bool mark = i == 0 ? lcd.negative : lcd.point == i;
        nibbles[1 + 2 * i] =
            static_cast<std::uint8_t>((mark ? kSignOrPoint : 0) | lcd.digits[i] >> 4);
        nibbles[2 + 2 * i] = lcd.digits[i] & 0x0F;
    }
    nibbles[10] = lcd.milli ? kMilli : 0;
    nibbles[12] = kVolt;
    std::string frame;
    for (std::size_t n = 0; n < nibbles.size(); ++n)
        frame += static_cast<char>((n + 1) << 4 | nibbles[n]);
    return frame;
}

}  // namespace meter_sim
