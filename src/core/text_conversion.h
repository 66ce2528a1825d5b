#pragma once
// Text <-> number conversions of the recorder. Texts are bytes; positions count bytes from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Decimal text of a signed 32-bit integer: "-" for negatives, no leading zeros or blanks.
std::string IntToStr(std::int32_t value);

// Accepts leading blanks (space only), then either an optional sign and decimal digits in the
// signed 32-bit range, or "$", "x", "X", "0x", "0X" and hexadecimal digits taken as a 32-bit
// pattern; nothing after the digits. Anything else raises ConversionError
// "'<text>' は数値ではありません".
std::int32_t StrToInt(std::string_view text);

// The same syntax; nothing for any other text.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Blanks around, optional sign, digits with at most one decimalSeparator, optional exponent;
// the value in 80-bit extended precision. An invalid text or one that overflows the extended
// format raises ConversionError naming the text.
long double StrToFloat(std::string_view text, char decimalSeparator);

// General-format text of a single-precision value: widened exactly, rounded to 18 then 15
// significant digits, fixed notation from 0.0001 up to below 1e15, scientific otherwise.
std::string FloatToStr(float value, char decimalSeparator);

// Removes count characters at 1-based position pos; nothing when pos is below 1 or past the
// end, and only what is there when fewer characters follow.
void DeleteChars(std::string& text, int pos, int count);

}  // namespace core
