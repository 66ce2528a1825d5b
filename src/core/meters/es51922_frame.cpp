#include "core/meters/es51922_frame.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/meters/displayed_number.h"

namespace core {
namespace {

constexpr std::size_t kRangeByte = 0;
constexpr std::size_t kFirstDigit = 1;
constexpr std::size_t kDigitCount = 5;
constexpr std::size_t kFunctionByte = 6;
constexpr std::size_t kStatusByte = 7;    // bits 3..0: judge sign battery OL
constexpr std::size_t kOption3Byte = 10;  // bits 3..0: DC AC auto V/A-Hz
constexpr std::size_t kOption4Byte = 11;  // bits 3..0: 0 VBAR hold LPF
constexpr std::size_t kFieldCount = 12;
constexpr std::size_t kRangeCount = 8;

// A range's scale: the digits after the point and the unit's prefix. No digits means the
// range does not exist.
struct Scale {
    int decimals = -1;
    int prefix = kNoPrefix;
};
using Ranges = std::array<Scale, kRangeCount>;

constexpr Ranges kVolts = {
    {{4, kNoPrefix}, {3, kNoPrefix}, {2, kNoPrefix}, {1, kNoPrefix}, {2, kMilli}}};
constexpr Ranges kMicroamps = {{{2, kMicro}, {1, kMicro}}};
constexpr Ranges kMilliamps = {{{3, kMilli}, {2, kMilli}}};
// The automatic µA and mA functions with VBAR set measure amperes.
constexpr Ranges kHighAmps = {{{2, kNoPrefix}, {1, kNoPrefix}}};
constexpr Ranges kHighMilliampsAsAmps = {{{3, kNoPrefix}, {2, kNoPrefix}}};
constexpr Ranges kAmps22 = {{{3, kNoPrefix}}};
constexpr Ranges kAmpsManual = {
    {{4, kNoPrefix}, {3, kNoPrefix}, {2, kNoPrefix}, {1, kNoPrefix}, {0, kNoPrefix}}};
constexpr Ranges kOhms = {
    {{2, kNoPrefix}, {4, kKilo}, {3, kKilo}, {2, kKilo}, {4, kMega}, {3, kMega}, {2, kMega}}};
constexpr Ranges kHertz = {{{2, kNoPrefix},
                            {1, kNoPrefix},
                            {},
                            {3, kKilo},
                            {2, kKilo},
                            {4, kMega},
                            {3, kMega},
                            {2, kMega}}};
constexpr Ranges kFarads = {{{3, kNano},
                             {2, kNano},
                             {4, kMicro},
                             {3, kMicro},
                             {2, kMicro},
                             {4, kMilli},
                             {3, kMilli},
                             {2, kMilli}}};

struct Function {
    const char* unit;
    const Ranges* ranges;
};

int Field(std::string_view frame, std::size_t at) {
    return static_cast<unsigned char>(frame[at]) & 0x7F;
}

bool Bit(std::string_view frame, std::size_t at, int bit) {
    return (Field(frame, at) >> bit & 1) != 0;
}

bool IsFrame(std::string_view bytes) {
    for (std::size_t at = 0; at < kFieldCount; ++at)
        if ((Field(bytes, at) & 0x70) != 0x30) return false;
    return Field(bytes, kFieldCount) == '\r' && Field(bytes, kFieldCount + 1) == '\n';
}

// The unit and ranges of the function byte; nothing for a function without a scale here.
std::optional<Function> FunctionOf(std::string_view frame) {
    const bool vbar = Bit(frame, kOption4Byte, 2);
    switch (Field(frame, kFunctionByte)) {
        case 0x30:
            return Function{"A", &kAmps22};
        case 0x31:  // diode
        case 0x3B:
            return Function{"V", &kVolts};
        case 0x32:  // the judge bit tells frequency from duty cycle
            if (!Bit(frame, kStatusByte, 3)) return std::nullopt;
            return Function{"Hz", &kHertz};
        case 0x33:
        case 0x35:  // continuity
            return Function{"Ω", &kOhms};
        case 0x36:
            return Function{"F", &kFarads};
        case 0x39:
            return Function{"A", &kAmpsManual};
        case 0x3D:
            return vbar ? Function{"A", &kHighAmps} : Function{"A", &kMicroamps};
        case 0x3F:
            return vbar ? Function{"A", &kHighMilliampsAsAmps} : Function{"A", &kMilliamps};
        default:
            return std::nullopt;
    }
}

std::optional<std::int64_t> DigitsValue(std::string_view frame) {
    std::int64_t value = 0;
    for (std::size_t at = kFirstDigit; at < kFirstDigit + kDigitCount; ++at) {
        const int digit = Field(frame, at) - '0';
        if (digit < 0 || digit > 9) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<FrameSpan> NewestEs51922Frame(std::string_view bytes) {
    return NewestFrameWhere(bytes, IsFrame);
}

MeterValue ParseEs51922(std::string_view frame) {
    if (frame.size() != kChipFrameSize || !IsFrame(frame)) return UnreadableValue();
    // The V/A-Hz bit puts a frequency on a voltage or current function, in ranges not given.
    if (Bit(frame, kOption3Byte, 0)) return UnreadableValue();
    const std::optional<Function> function = FunctionOf(frame);
    if (!function) return UnreadableValue();
    const std::size_t range = static_cast<std::size_t>(Field(frame, kRangeByte) & 0x0F);
    if (range >= kRangeCount) return UnreadableValue();
    const Scale scale = (*function->ranges)[range];
    if (scale.decimals < 0) return UnreadableValue();
    if (Bit(frame, kStatusByte, 0)) return OverloadValue(function->unit);
    const std::optional<std::int64_t> value = DigitsValue(frame);
    if (!value) return UnreadableValue();
    const MeterValue::Coupling coupling =
        CouplingOf(Bit(frame, kOption3Byte, 2), Bit(frame, kOption3Byte, 3));
    return DisplayedNumber(Bit(frame, kStatusByte, 2), *value, scale.decimals, scale.prefix,
                           function->unit, coupling);
}

}  // namespace core
