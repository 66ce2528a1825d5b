#include "core/reading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/error.h"
#include "core/text_conversion.h"

// The percent is formed in the 80-bit extended format: long double must be the x87 type, and
// no option may let the compiler reassociate or shorten the arithmetic.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be 80-bit");
#ifdef __FAST_MATH__
#error "the reading conversion needs strict IEEE arithmetic"
#endif

namespace core {
namespace {

constexpr int kReadingWidth = 7;
constexpr std::size_t kYValueWidth = 6;

const char kInvalidOperation[] = "浮動小数点数の無効な演算";
const char kDivisionByZero[] = "浮動小数点数のゼロ除算";
const char kOverflow[] = "浮動小数点数のオーバーフロー";

// 1-based position of the first ".", 0 when there is none.
int PointPosition(const std::string& s) {
    const std::size_t found = s.find('.');
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

// 10 to the number of digits after the point; a reading without a point counts as having
// all seven columns after it.
float PowerOfTenAfterPoint(int pointPosition) {
    float q = 1.0f;
    for (int n = kReadingWidth - pointPosition; n > 0; --n)
        q *= 10.0f;
    return q;
}

// Leaves the signed digits of the reading: point removed, zeros after the sign column
// removed, one leading blank and the extra last character dropped.
void StripToDigits(std::string& s) {
    while (s.size() >= 2 && s[1] == '0')
        DeleteChars(s, 2, 1);
    if (s.starts_with(' ')) DeleteChars(s, 1, 1);
    DeleteChars(s, static_cast<int>(s.size()), 1);
}

double ToDouble(long double value) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) throw MathError(kOverflow);
    return rounded;
}

double ScaledRange(std::string_view rangeText, char decimalSeparator, float q) {
    const double r = ToDouble(StrToFloat(rangeText, decimalSeparator));
    return ToDouble(r * static_cast<double>(q));
}

float Percent(std::int32_t e, double d) {
    if (d == 0.0) throw MathError(e == 0 ? kInvalidOperation : kDivisionByZero);
    const long double percent = static_cast<long double>(e) / static_cast<long double>(d) * 100.0L;
    const float rounded = static_cast<float>(percent);
    if (std::isinf(rounded)) throw MathError(kOverflow);
    return rounded;
}

}  // namespace

void TrimReply(std::string& value) {
    DeleteChars(value, 1, 2);
    DeleteChars(value, 8, 4);
}

void TrimFinal(std::string& value) {
    DeleteChars(value, 8, 1);
}

void EndAtLineBreak(std::string& value) {
    value.resize(std::min(value.find_first_of("\r\n"), value.size()));
}

float ReadingToPercent(std::string s, std::string_view rangeText, char decimalSeparator) {
    const int c = PointPosition(s);
    DeleteChars(s, c, 1);
    const float q = PowerOfTenAfterPoint(c);
    StripToDigits(s);
    const double d = ScaledRange(rangeText, decimalSeparator, q);
    return Percent(StrToIntDef(s, 0), d);
}

std::string YValueText(float percent, char decimalSeparator) {
    return FloatToStr(percent, decimalSeparator).substr(0, kYValueWidth);
}

}  // namespace core
