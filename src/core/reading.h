#pragma once
// The meter's reply, in the columns of core/reply_layout.h, and its reading. One conversion
// serves the live sample and the replay, so that a replayed record draws what was drawn live.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A sample's reading as a percent of the full range, and the text Y_Value shows for it.
class ConvertedReading {
public:
    ConvertedReading(float percent, char decimalSeparator)
        : percent_(percent), decimalSeparator_(decimalSeparator) {}

    float Percent() const { return percent_; }
    // The first 6 characters of the percent's general-format text. Formed on each call: a
    // replay shows only its last sample's.
    std::string YValueText() const;

private:
    float percent_;
    char decimalSeparator_;
};

// The reading followed by one final character, which is dropped: the reply without its
// leading and trailing columns when live, a logged reading and a line feed when replayed. The
// percent is of the full range rangeText. The reading's point is always "."; decimalSeparator
// is the one of the range. Raises ConversionError for a range that is not a number and
// MathError for a zero range or an overflow; a reading that is not a number counts as 0.
ConvertedReading ConvertReading(std::string_view readingAndFinal, std::string_view rangeText,
                                char decimalSeparator);

// The same conversion, raising the same errors, but nothing for a reading that is not a number
// where ConvertReading counts it as 0.
std::optional<ConvertedReading> ConvertNumericReading(std::string_view readingAndFinal,
                                                      std::string_view rangeText,
                                                      char decimalSeparator);

// The meter's reply, converted as above. The reply is left as the reading the log keeps: its
// reading columns and whatever came after the final character, ended at the first CR or LF
// so that a sample stays one line of the log. When the conversion raises, the reply is left
// without its leading and trailing columns.
ConvertedReading ConvertReply(std::string& reply, std::string_view rangeText,
                              char decimalSeparator);

// A sample's place along the chart's time axis, before the time span's divisor: tenths of a
// second.
std::int32_t ChartTime(std::int32_t milliseconds);

}  // namespace core
