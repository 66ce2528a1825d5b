#include "core/text_conversion.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/error.h"

namespace core {
namespace {

constexpr int kGeneralDigits = 15;
constexpr int kExactDigits = 18;
// Fixed notation from 0.0001 up, and while the digits before the point fit in the 15.
constexpr int kSmallestFixedExponent = -4;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole-text conversion: the digits must fill the text and fit T.
template <typename T>
std::optional<T> FromCharsExact(std::string_view digits, int base) {
    T value{};
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Length of the hexadecimal prefix ("$", "x", "X", "0x", "0X") at the start, 0 when none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    const auto pattern = FromCharsExact<std::uint32_t>(digits, 16);
    if (!pattern) return std::nullopt;
    return static_cast<std::int32_t>(*pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    const std::size_t firstDigit = !plus && text.starts_with('-') ? 1 : 0;
    if (text.size() <= firstDigit || !IsDigit(text[firstDigit])) return std::nullopt;
    return FromCharsExact<std::int32_t>(text, 10);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    const std::size_t prefix = HexPrefixLength(text);
    return prefix > 0 ? ParseHex(text.substr(prefix)) : ParseDecimal(text);
}

// Appends the run of decimal digits at text[pos...] to out and returns how many there were.
std::size_t CopyDigits(std::string_view text, std::size_t& pos, std::string& out) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        out += text[pos++];
    return pos - start;
}

void CopySign(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) out += text[pos++];
}

// Checks the floating-point syntax and rewrites it without blanks and with "." as the
// separator, the only form the C-locale reader is given.
std::optional<std::string> NormaliseFloat(std::string_view text, char decimalSeparator) {
    std::string out;
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::nullopt;
    CopySign(text, pos, out);
    std::size_t mantissaDigits = CopyDigits(text, pos, out);
    if (pos < text.size() && text[pos] == decimalSeparator) {
        out += '.';
        ++pos;
        mantissaDigits += CopyDigits(text, pos, out);
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        out += 'e';
        ++pos;
        CopySign(text, pos, out);
        if (CopyDigits(text, pos, out) == 0) return std::nullopt;
    }
    if (text.find_first_not_of(' ', pos) != std::string_view::npos) return std::nullopt;
    return out;
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    return locale;
}

// A decimal digit string with the power of ten of its first digit: 1.234 is {"1234", 0}.
struct DecimalDigits {
    std::string digits;
    int exponent;
};

// The exact value rounded to kExactDigits significant digits, to nearest.
DecimalDigits ExactDigits(double magnitude) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kExactDigits - 1);
    const std::string_view text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    DecimalDigits out{std::string(1, text[0]) + std::string(text.substr(2, e - 2)), 0};
    const std::string_view exponent = text.substr(text[e + 1] == '+' ? e + 2 : e + 1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
    return out;
}

// Adds one unit in the last digit; 999... becomes 1000... one power of ten up.
void IncrementLastDigit(DecimalDigits& value) {
    std::size_t i = value.digits.size();
    while (i > 0 && value.digits[i - 1] == '9')
        value.digits[--i] = '0';
    if (i > 0) {
        ++value.digits[i - 1];
        return;
    }
    value.digits.insert(0, 1, '1');
    ++value.exponent;
}

// Cuts to kGeneralDigits, rounding up when the next digit is 5 or more, and drops trailing
// zeros.
void RoundToGeneral(DecimalDigits& value) {
    const bool roundUp = value.digits[kGeneralDigits] >= '5';
    value.digits.resize(kGeneralDigits);
    if (roundUp) IncrementLastDigit(value);
    value.digits.erase(value.digits.find_last_not_of('0') + 1);
}

std::string FixedText(const DecimalDigits& value, char decimalSeparator) {
    if (value.exponent < 0) {
        std::string text = "0";
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-value.exponent - 1), '0');
        return text.append(value.digits);
    }
    const std::size_t whole = static_cast<std::size_t>(value.exponent) + 1;
    if (value.digits.size() <= whole) {
        return value.digits + std::string(whole - value.digits.size(), '0');
    }
    return value.digits.substr(0, whole) + decimalSeparator + value.digits.substr(whole);
}

std::string ScientificText(const DecimalDigits& value, char decimalSeparator) {
    std::string text(1, value.digits[0]);
    if (value.digits.size() > 1) text += decimalSeparator + value.digits.substr(1);
    return text + "E" + std::to_string(value.exponent);
}

std::string NonFiniteText(float value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

std::int32_t StrToInt(std::string_view text) {
    const auto value = ParseInt(text);
    if (!value) throw ConversionError("'" + std::string(text) + "' は数値ではありません");
    return *value;
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    return ParseInt(text);
}

long double StrToFloat(std::string_view text, char decimalSeparator) {
    if (const auto normalised = NormaliseFloat(text, decimalSeparator)) {
        // Underflow gives zero or a denormal, as wanted; only overflow is refused.
        const long double value = strtold_l(normalised->c_str(), nullptr, CLocale());
        if (!std::isinf(value)) return value;
    }
    throw ConversionError("'" + std::string(text) + "' は有効な浮動小数点数ではありません");
}

std::string FloatToStr(float value, char decimalSeparator) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0f) return "0";
    // Widening to double is exact, so the digits are those of the float itself.
    DecimalDigits rounded = ExactDigits(std::fabs(static_cast<double>(value)));
    RoundToGeneral(rounded);
    const bool fixed =
        rounded.exponent >= kSmallestFixedExponent && rounded.exponent < kGeneralDigits;
    const std::string sign = value < 0 ? "-" : "";
    return sign + (fixed ? FixedText(rounded, decimalSeparator)
                         : ScientificText(rounded, decimalSeparator));
}

void DeleteChars(std::string& text, int pos, int count) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size() || count <= 0) return;
    text.erase(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

}  // namespace core
