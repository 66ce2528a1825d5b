#include "core/meters/fs9922_frame.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/meters/displayed_number.h"

namespace core {
namespace {

constexpr std::size_t kSignByte = 0;
constexpr std::size_t kFirstDigit = 1;
constexpr std::size_t kDigitCount = 4;
constexpr std::size_t kSpaceByte = 5;
constexpr std::size_t kPointByte = 6;
constexpr std::size_t kStatus1 = 7;   // bits 5..0: auto DC AC rel hold bar-sign
constexpr std::size_t kStatus2 = 8;   // bits 7..0: z1 z2 max min apo battery n z3
constexpr std::size_t kStatus3 = 9;   // bits 7..0: µ m k M beep diode % z4
constexpr std::size_t kStatus4 = 10;  // bits 7..0: V A Ω hFE Hz F °C °F
constexpr std::string_view kOverloadDigits = "?0:?";

bool Bit(std::string_view frame, std::size_t at, int bit) {
    return (static_cast<unsigned char>(frame[at]) >> bit & 1) != 0;
}

bool IsFrame(std::string_view bytes) {
    return (bytes[kSignByte] == '+' || bytes[kSignByte] == '-') && bytes[kSpaceByte] == ' ' &&
           bytes[kChipFrameSize - 2] == '\r' && bytes[kChipFrameSize - 1] == '\n';
}

// The digits after the point for the point byte: '0' none, '1' d.ddd, '2' dd.dd, '4' ddd.d.
std::optional<int> Decimals(char point) {
    switch (point) {
        case '0':
            return 0;
        case '1':
            return 3;
        case '2':
            return 2;
        case '4':
            return 1;
        default:
            return std::nullopt;
    }
}

std::optional<int> Prefix(std::string_view frame) {
    LitAnnunciators prefix;
    prefix.Add(Bit(frame, kStatus2, 1), kNano);
    prefix.Add(Bit(frame, kStatus3, 7), kMicro);
    prefix.Add(Bit(frame, kStatus3, 6), kMilli);
    prefix.Add(Bit(frame, kStatus3, 5), kKilo);
    prefix.Add(Bit(frame, kStatus3, 4), kMega);
    if (prefix.count > 1) return std::nullopt;
    return prefix.value;
}

// The one unit lit; diode mode reads volts. Empty for none or two; hFE (a transistor's gain)
// has no unit this recorder keeps.
std::string Unit(std::string_view frame) {
    static const std::array<const char*, 7> kUnits = {"V", "A", "Ω", "Hz", "F", "°C", "°F"};
    static const std::array<int, 7> kBits = {7, 6, 5, 3, 2, 1, 0};
    LitAnnunciators unit;
    for (std::size_t k = 0; k < kUnits.size(); ++k)
        unit.Add(Bit(frame, kStatus4, kBits[k]), static_cast<int>(k));
    const bool percent = Bit(frame, kStatus3, 1);
    if (Bit(frame, kStatus4, 4) || (percent && unit.count > 0)) return "";
    if (percent) return "%";
    if (unit.count == 0 && Bit(frame, kStatus3, 2)) return "V";
    return unit.count == 1 ? kUnits[static_cast<std::size_t>(unit.value)] : "";
}

std::optional<std::int64_t> DigitsValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

std::optional<FrameSpan> NewestFs9922Frame(std::string_view bytes) {
    return NewestFrameWhere(bytes, IsFrame);
}

MeterValue ParseFs9922(std::string_view frame) {
    if (frame.size() != kChipFrameSize || !IsFrame(frame)) return UnreadableValue();
    const std::string unit = Unit(frame);
    const std::optional<int> prefix = Prefix(frame);
    if (unit.empty() || !prefix) return UnreadableValue();
    const std::string_view digits = frame.substr(kFirstDigit, kDigitCount);
    if (digits == kOverloadDigits) return OverloadValue(unit);
    const std::optional<int> decimals = Decimals(frame[kPointByte]);
    const std::optional<std::int64_t> value = DigitsValue(digits);
    if (!decimals || !value) return UnreadableValue();
    const MeterValue::Coupling coupling =
        CouplingOf(Bit(frame, kStatus1, 3), Bit(frame, kStatus1, 4));
    return DisplayedNumber(frame[kSignByte] == '-', *value, *decimals, *prefix, unit, coupling);
}

}  // namespace core
