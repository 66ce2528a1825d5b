#include "core/reading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/error.h"
#include "core/reply_layout.h"
#include "core/text_conversion.h"

// The percent is formed in the 80-bit extended format: long double must be the x87 type, and
// no option may let the compiler reassociate or shorten the arithmetic.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be 80-bit");
#ifdef __FAST_MATH__
#error "the reading conversion needs strict IEEE arithmetic"
#endif

namespace core {
namespace {

constexpr int kReadingWidth = static_cast<int>(reply_layout::kReadingWidth);
constexpr std::size_t kYValueWidth = 6;

// Positions as DeleteChars counts them, from 1: the first character, and the one right after
// the reading once the leading columns are gone.
constexpr int kFirstPosition = 1;
constexpr int kAfterReading = kReadingWidth + 1;

const char kInvalidOperation[] = "浮動小数点数の無効な演算";
const char kDivisionByZero[] = "浮動小数点数のゼロ除算";
const char kOverflow[] = "浮動小数点数のオーバーフロー";

// 1-based position of the first ".", 0 when there is none.
int PointPosition(const std::string& reading) {
    const std::size_t found = reading.find('.');
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

// 10 to the number of digits after the point; a reading without a point counts as having
// all seven columns after it.
float PowerOfTenAfterPoint(int pointPosition) {
    float power = 1.0f;
    for (int digits = kReadingWidth - pointPosition; digits > 0; --digits)
        power *= 10.0f;
    return power;
}

// Leaves the signed digits of the reading: point removed, zeros after the sign column
// removed, one leading blank and the extra last character dropped. Tells whether any zero
// went.
bool StripToDigits(std::string& reading) {
    bool zerosDropped = false;
    while (reading.size() >= 2 && reading[1] == '0') {
        DeleteChars(reading, 2, 1);
        zerosDropped = true;
    }
    if (reading.starts_with(' ')) DeleteChars(reading, 1, 1);
    DeleteChars(reading, static_cast<int>(reading.size()), 1);
    return zerosDropped;
}

// The value of the stripped digits. A zero reading such as " 000.00" or "-000.00" loses
// every digit, leaving nothing or its sign: that is 0 too, not a text that is no number.
std::optional<std::int32_t> DigitsValue(const std::string& digits, bool zerosDropped) {
    if (zerosDropped && (digits.empty() || digits == "-" || digits == "+")) return 0;
    return TryStrToInt(digits);
}

double ToDouble(long double value) {
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) throw MathError(kOverflow);
    return rounded;
}

double ScaledRange(std::string_view rangeText, char decimalSeparator, float scale) {
    const double range = ToDouble(StrToFloat(rangeText, decimalSeparator));
    return ToDouble(range * static_cast<double>(scale));
}

float Percent(std::int32_t digits, double scaledRange) {
    if (scaledRange == 0.0) throw MathError(digits == 0 ? kInvalidOperation : kDivisionByZero);
    const long double percent =
        static_cast<long double>(digits) / static_cast<long double>(scaledRange) * 100.0L;
    const float rounded = static_cast<float>(percent);
    if (std::isinf(rounded)) throw MathError(kOverflow);
    return rounded;
}

// Drops the leading and trailing columns: the reading and the final character remain.
void TrimReply(std::string& value) {
    DeleteChars(value, kFirstPosition, static_cast<int>(reply_layout::kLeadWidth));
    DeleteChars(value, kAfterReading, static_cast<int>(reply_layout::kTrailWidth));
}

// Drops the final character that TrimReply left after the reading, and ends the rest at its
// first line break.
void CutToLoggedReading(std::string& value) {
    DeleteChars(value, kAfterReading, static_cast<int>(reply_layout::kFinalWidth));
    value.resize(std::min(value.find_first_of("\r\n"), value.size()));
}

// The percent of a reading, a reading that is not a number counted as 0, and whether it was
// one.
struct ReadingPercent {
    float percent;
    bool numeric;
};

ReadingPercent PercentOfReading(std::string reading, std::string_view rangeText,
                                char decimalSeparator) {
    const int pointPosition = PointPosition(reading);
    DeleteChars(reading, pointPosition, 1);
    const float scale = PowerOfTenAfterPoint(pointPosition);
    const bool zerosDropped = StripToDigits(reading);
    const double scaledRange = ScaledRange(rangeText, decimalSeparator, scale);
    const std::optional<std::int32_t> digits = DigitsValue(reading, zerosDropped);
    return {Percent(digits.value_or(0), scaledRange), digits.has_value()};
}

}  // namespace

std::string ConvertedReading::YValueText() const {
    return FloatToStr(percent_, decimalSeparator_).substr(0, kYValueWidth);
}

ConvertedReading ConvertReading(std::string_view readingAndFinal, std::string_view rangeText,
                                char decimalSeparator) {
    return {PercentOfReading(std::string(readingAndFinal), rangeText, decimalSeparator).percent,
            decimalSeparator};
}

std::optional<ConvertedReading> ConvertNumericReading(std::string_view readingAndFinal,
                                                      std::string_view rangeText,
                                                      char decimalSeparator) {
    const ReadingPercent converted =
        PercentOfReading(std::string(readingAndFinal), rangeText, decimalSeparator);
    if (!converted.numeric) return std::nullopt;
    return ConvertedReading(converted.percent, decimalSeparator);
}

ConvertedReading ConvertReply(std::string& reply, std::string_view rangeText,
                              char decimalSeparator) {
    TrimReply(reply);
    const ConvertedReading converted = ConvertReading(reply, rangeText, decimalSeparator);
    CutToLoggedReading(reply);
    return converted;
}

std::int32_t ChartTime(std::int32_t milliseconds) {
    return milliseconds / 100;
}

}  // namespace core
