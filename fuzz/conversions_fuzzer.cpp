// Runs the text conversions on arbitrary texts and bit patterns against plain readings of their
// rules: the two integer forms agree with each other and with a digit-by-digit parse, decimal
// texts round-trip, the general-format text of every float shows its value rounded to 18 then
// 15 digits in the right layout and reads back as that float, the floating-point conversion
// accepts exactly its syntax and never gives an infinity, and DeleteChars cuts as documented.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/text_conversion.h"
#include "require.h"

namespace {

using fuzz::Require;

constexpr int kGeneralDigits = 15;
constexpr int kSmallestFixedExponent = -4;

// what() is a C string, so a message naming a text with a zero byte reads only up to it.
bool HasMessage(const std::exception& error, const std::string& message) {
    return std::strcmp(error.what(), message.c_str()) == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Accumulates digits of base into a value, giving up once it passes limit.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, int base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ExpectedInt(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    std::size_t hexPrefix = 0;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) hexPrefix = 1;
    if (text.starts_with("0x") || text.starts_with("0X")) hexPrefix = 2;
    if (hexPrefix > 0) {
        const auto pattern = DigitsValue(text.substr(hexPrefix), 16, 0xFFFF'FFFFu);
        if (!pattern) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*pattern));
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const auto magnitude = DigitsValue(text, 10, negative ? 2147483648u : 2147483647u);
    if (!magnitude) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

// "0", or an optional "-" and digits without a leading zero.
bool IsCanonicalDecimal(std::string_view text) {
    if (text == "0") return true;
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text[0] != '0' && std::all_of(text.begin(), text.end(), IsDigit);
}

void CheckIntegerForms(const std::string& text) {
    const std::optional<std::int32_t> optional = core::TryStrToInt(text);
    const bool fellBack = !optional;
    const auto expected = ExpectedInt(text);
    Require(fellBack == !expected, "the optional form gives nothing exactly on refused texts");
    try {
        const std::int32_t value = core::StrToInt(text);
        Require(!fellBack && value == *optional, "both forms give the same value");
        Require(value == *expected, "the value is that of the digits");
        if (IsCanonicalDecimal(text)) {
            Require(core::IntToStr(value) == text, "a canonical decimal text round-trips");
        }
    } catch (const core::ConversionError& error) {
        Require(fellBack, "the raising form raises exactly when the optional form gives nothing");
        Require(HasMessage(error, "'" + text + "' は数値ではありません"),
                "the integer error names the text");
    }
}

void CheckIntegerText(std::int32_t value) {
    const std::string text = core::IntToStr(value);
    Require(IsCanonicalDecimal(text), "IntToStr gives a canonical decimal text");
    Require(core::StrToInt(text) == value, "IntToStr reads back as its value");
}

// A small reader over a text, one syntax element at a time.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool Take(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool TakeSign() { return Take('+') || Take('-'); }
    std::size_t TakeDigits() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDigit(text_[pos_]))
            ++pos_;
        return pos_ - start;
    }
    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The text as the C reader takes it, when the floating-point syntax accepts it.
std::optional<std::string> AcceptedFloat(std::string_view text, char separator) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == text.npos) return std::nullopt;
    const std::string_view body = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    Cursor cursor(body);
    cursor.TakeSign();
    std::size_t mantissaDigits = cursor.TakeDigits();
    if (cursor.Take(separator)) mantissaDigits += cursor.TakeDigits();
    if (mantissaDigits == 0) return std::nullopt;
    if (cursor.Take('E') || cursor.Take('e')) {
        cursor.TakeSign();
        if (cursor.TakeDigits() == 0) return std::nullopt;
    }
    if (!cursor.AtEnd()) return std::nullopt;
    std::string cText(body);
    std::replace(cText.begin(), cText.end(), separator, '.');
    return cText;
}

void CheckStrToFloat(const std::string& text, char separator) {
    const auto accepted = AcceptedFloat(text, separator);
    const long double expected = accepted ? std::strtold(accepted->c_str(), nullptr) : 0.0L;
    try {
        const long double value = core::StrToFloat(text, separator);
        Require(accepted.has_value(), "only texts of the syntax convert");
        Require(std::isfinite(value), "a converted value is finite");
        Require(value == expected, "the value is the text's, in extended precision");
    } catch (const core::ConversionError& error) {
        Require(!accepted || std::isinf(expected), "only invalid or overflowing texts raise");
        Require(HasMessage(error, "'" + text + "' は有効な浮動小数点数ではありません"),
                "the floating-point error names the text");
    }
}

std::string NonFiniteText(float value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

int SignificantDigits(std::string_view mantissa) {
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(), IsDigit);
    const auto leading = std::count_if(
        mantissa.begin(),
        std::find_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; }),
        IsDigit);
    return static_cast<int>(digits - leading);
}

// The layout of a general-format text: at most 15 significant digits, no trailing zero after
// the separator, and scientific notation exactly outside 0.0001 up to below 10^15.
void CheckGeneralLayout(std::string_view text, char separator, double magnitude) {
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    Require(SignificantDigits(mantissa) <= kGeneralDigits, "at most 15 significant digits");
    const bool hasSeparator = mantissa.find(separator) != mantissa.npos;
    Require(!hasSeparator || !mantissa.ends_with('0'), "no trailing zero after the separator");
    if (e == text.npos) {
        Require(magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15),
                "fixed notation from 0.0001 up to below 10^15");
        return;
    }
    const std::string_view digits = mantissa.starts_with('-') ? mantissa.substr(1) : mantissa;
    Require(digits[0] >= '1' && digits[0] <= '9' && (digits.size() == 1 || digits[1] == separator),
            "one nonzero digit before the separator in scientific notation");
    const std::string exponent(text.substr(e + 1));
    Require(IsCanonicalDecimal(exponent), "the exponent has no sign but '-' and no leading zero");
    const int value = std::atoi(exponent.c_str());
    Require(value < kSmallestFixedExponent || value >= kGeneralDigits,
            "scientific notation only outside the fixed range");
}

// The value the general format must show: the exact value rounded to 18 significant digits by
// the C library, then to 15 with the 16th digit deciding, as a C-locale text.
std::string ExpectedGeneralValue(float value) {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.17e", static_cast<double>(std::fabs(value)));
    std::string digits = exact[0] + std::string(exact + 2, 17);
    int exponent = std::atoi(std::strchr(exact, 'e') + 1);
    const bool roundUp = digits[kGeneralDigits] >= '5';
    digits.resize(kGeneralDigits);
    std::size_t i = digits.size();
    for (; roundUp && i > 0 && digits[i - 1] == '9'; --i)
        digits[i - 1] = '0';
    if (roundUp && i > 0) ++digits[i - 1];
    if (roundUp && i == 0) {
        digits.insert(0, 1, '1');
        ++exponent;
    }
    return (value < 0 ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "e" +
           std::to_string(exponent);
}

void CheckFloatText(std::uint32_t pattern, char separator) {
    const float value = std::bit_cast<float>(pattern);
    const std::string text = core::FloatToStr(value, separator);
    if (!std::isfinite(value)) {
        Require(text == NonFiniteText(value), "a non-finite value gives its name");
        return;
    }
    Require(value != 0 || text == "0", "zero gives \"0\"");
    const char other = separator == '.' ? ',' : '.';
    Require(text.find(other) == text.npos, "the text uses the given separator only");
    std::string cText = text;
    std::replace(cText.begin(), cText.end(), separator, '.');
    Require(std::strtof(cText.c_str(), nullptr) == value, "the text reads back as the float");
    // Distinct texts of at most 15 significant digits read as distinct doubles.
    Require(std::strtod(cText.c_str(), nullptr) ==
                std::strtod(ExpectedGeneralValue(value).c_str(), nullptr),
            "the text shows the value rounded to 18, then 15 significant digits");
    Require(static_cast<float>(core::StrToFloat(text, separator)) == value,
            "StrToFloat reads the text back as the float");
    CheckGeneralLayout(text, separator, std::fabs(std::strtod(cText.c_str(), nullptr)));
}

std::string ExpectedAfterDelete(const std::string& text, int pos, int count) {
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size() || count < 1) return text;
    const std::size_t from = static_cast<std::size_t>(pos) - 1;
    const std::size_t to =
        std::min<std::size_t>(text.size(), from + static_cast<std::size_t>(count));
    return text.substr(0, from) + text.substr(to);
}

void CheckDeleteChars(std::string text, int pos, int count) {
    const std::string expected = ExpectedAfterDelete(text, pos, count);
    core::DeleteChars(text, pos, count);
    Require(text == expected, "DeleteChars removes what lies at pos, as far as it reaches");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const char separator = input.ConsumeBool() ? ',' : '.';
    const auto pattern = input.ConsumeIntegral<std::uint32_t>();
    const int pos = input.ConsumeIntegralInRange(-2, 40);
    const int count = input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>()
                                          : input.ConsumeIntegralInRange(-2, 40);
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckIntegerForms(text);
    CheckIntegerText(std::bit_cast<std::int32_t>(pattern));
    CheckFloatText(pattern, separator);
    CheckStrToFloat(text, separator);
    CheckDeleteChars(text, pos, count);
    return 0;
}
