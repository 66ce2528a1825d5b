#include "core/meters/decimal_text.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace core {
namespace {

// Exponents past this many digits are beyond any double already.
constexpr std::size_t kMaxExponentDigits = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipSign(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

}  // namespace

std::optional<double> ScaledDecimal(std::string_view text, int shift) {
    const std::size_t digitsAt = SkipSign(text, 0);
    std::size_t at = SkipDigits(text, digitsAt);
    std::size_t digitCount = at - digitsAt;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionAt = at + 1;
        at = SkipDigits(text, fractionAt);
        digitCount += at - fractionAt;
    }
    if (digitCount == 0) return std::nullopt;
    const std::size_t mantissaEnd = at;
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t exponentDigits = SkipSign(text, at + 1);
        at = SkipDigits(text, exponentDigits);
        if (at == exponentDigits || at - exponentDigits > kMaxExponentDigits) return std::nullopt;
        std::from_chars(text.data() + exponentDigits, text.data() + at, exponent);
        if (text[exponentDigits - 1] == '-') exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    const std::string scaled = std::string(text.substr(digitsAt, mantissaEnd - digitsAt)) + "e" +
                               std::to_string(exponent + shift);
    double value = 0.0;
    const std::from_chars_result end =
        std::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
    if (end.ec != std::errc() || end.ptr != scaled.data() + scaled.size()) return std::nullopt;
    return text[0] == '-' ? -value : value;
}

}  // namespace core
