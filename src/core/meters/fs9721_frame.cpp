#include "core/meters/fs9721_frame.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/meters/displayed_number.h"

namespace core {
namespace {

constexpr int kDigitCount = 4;
constexpr std::size_t kFlagsByte = 0;
constexpr std::size_t kFirstDigitByte = 1;
constexpr std::size_t kPrefixByte = 9;    // µ n k diode
constexpr std::size_t kPrefix2Byte = 10;  // m % M beep
constexpr std::size_t kUnitByte = 11;     // F Ω rel hold
constexpr std::size_t kUnit2Byte = 12;    // A V Hz low battery

// A digit's seven segments in the chip's own lettering, bit 6 to bit 0: A (lower left),
// B (upper left), C (top), D (bottom), E (lower right), F (middle), G (upper right).
constexpr std::array<std::uint8_t, 10> kDigitSegments = {0x7D, 0x05, 0x5B, 0x1F, 0x27,
                                                         0x3E, 0x7E, 0x15, 0x7F, 0x3F};
constexpr std::uint8_t kBlank = 0x00;
constexpr std::uint8_t kLetterL = 0x68;

enum : int { kBlankDigit = -1, kL = -2, kNoDigit = -3 };

int Nibble(std::string_view frame, std::size_t at) {
    return static_cast<unsigned char>(frame[at]) & 0x0F;
}

bool Bit(std::string_view frame, std::size_t at, int bit) {
    return (Nibble(frame, at) >> bit & 1) != 0;
}

bool IsFrame(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if ((static_cast<unsigned char>(bytes[at]) >> 4) != static_cast<int>(at) + 1) return false;
    return true;
}

// Digit k (0 = leftmost) from its two bytes: A B C in the first byte's low three bits, D E F G
// in the second's four.
int Digit(std::string_view frame, int k) {
    const std::size_t at = kFirstDigitByte + 2 * static_cast<std::size_t>(k);
    const std::uint8_t segments =
        static_cast<std::uint8_t>((Nibble(frame, at) & 0x07) << 4 | Nibble(frame, at + 1));
    for (std::size_t digit = 0; digit < kDigitSegments.size(); ++digit)
        if (kDigitSegments[digit] == segments) return static_cast<int>(digit);
    if (segments == kBlank) return kBlankDigit;
    return segments == kLetterL ? kL : kNoDigit;
}

// The point lit before digit k (1 to 3) sits in bit 3 of digit k's first byte; -1 for two.
int Decimals(std::string_view frame) {
    int decimals = 0;
    for (int k = 1; k < kDigitCount; ++k) {
        if (!Bit(frame, kFirstDigitByte + 2 * static_cast<std::size_t>(k), 3)) continue;
        if (decimals != 0) return -1;
        decimals = kDigitCount - k;
    }
    return decimals;
}

// The prefix's power of ten, or nothing for two lit at once.
std::optional<int> Prefix(std::string_view frame) {
    LitAnnunciators prefix;
    prefix.Add(Bit(frame, kPrefixByte, 3), kMicro);
    prefix.Add(Bit(frame, kPrefixByte, 2), kNano);
    prefix.Add(Bit(frame, kPrefixByte, 1), kKilo);
    prefix.Add(Bit(frame, kPrefix2Byte, 3), kMilli);
    prefix.Add(Bit(frame, kPrefix2Byte, 1), kMega);
    if (prefix.count > 1) return std::nullopt;
    return prefix.value;
}

// The one unit lit; diode mode reads volts. Empty for none or two.
std::string Unit(std::string_view frame) {
    static const std::array<const char*, 6> kUnits = {"V", "A", "Ω", "Hz", "F", "%"};
    LitAnnunciators unit;
    unit.Add(Bit(frame, kUnit2Byte, 2), 0);
    unit.Add(Bit(frame, kUnit2Byte, 3), 1);
    unit.Add(Bit(frame, kUnitByte, 2), 2);
    unit.Add(Bit(frame, kUnit2Byte, 1), 3);
    unit.Add(Bit(frame, kUnitByte, 3), 4);
    unit.Add(Bit(frame, kPrefix2Byte, 2), 5);
    if (unit.count == 0 && Bit(frame, kPrefixByte, 0)) return "V";
    return unit.count == 1 ? kUnits[static_cast<std::size_t>(unit.value)] : "";
}

// "0L" somewhere on the display, blanks or zeros around it.
bool ShowsOverload(const std::array<int, kDigitCount>& digits) {
    for (int k = 1; k < kDigitCount; ++k)
        if (digits[static_cast<std::size_t>(k)] == kL &&
            digits[static_cast<std::size_t>(k) - 1] == 0)
            return true;
    return false;
}

// The digits as one integer; leading blanks count for nothing, any other non-digit makes it
// unreadable.
std::optional<std::int64_t> DigitsValue(const std::array<int, kDigitCount>& digits) {
    std::int64_t value = 0;
    bool started = false;
    for (const int digit : digits) {
        if (digit == kBlankDigit && !started) continue;
        if (digit < 0) return std::nullopt;
        started = true;
        value = value * 10 + digit;
    }
    if (!started) return std::nullopt;
    return value;
}

}  // namespace

std::optional<FrameSpan> NewestFs9721Frame(std::string_view bytes) {
    return NewestFrameWhere(bytes, IsFrame);
}

MeterValue ParseFs9721(std::string_view frame) {
    if (frame.size() != kChipFrameSize || !IsFrame(frame)) return UnreadableValue();
    const std::string unit = Unit(frame);
    const std::optional<int> prefix = Prefix(frame);
    const int decimals = Decimals(frame);
    if (unit.empty() || !prefix || decimals < 0) return UnreadableValue();
    std::array<int, kDigitCount> digits{};
    for (int k = 0; k < kDigitCount; ++k)
        digits[static_cast<std::size_t>(k)] = Digit(frame, k);
    if (ShowsOverload(digits)) return OverloadValue(unit);
    const std::optional<std::int64_t> value = DigitsValue(digits);
    if (!value) return UnreadableValue();
    const bool negative = Bit(frame, kFirstDigitByte, 3);
    const MeterValue::Coupling coupling =
        CouplingOf(Bit(frame, kFlagsByte, 3), Bit(frame, kFlagsByte, 2));
    return DisplayedNumber(negative, *value, decimals, *prefix, unit, coupling);
}

}  // namespace core
