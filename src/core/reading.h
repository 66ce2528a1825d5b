#pragma once
// The meter's reply, in the columns of core/reply_layout.h, and its reading. The caller trims
// the reply with TrimReply, converts it with ReadingToPercent (which drops the final
// character itself), shows YValueText of the percent and then cuts the reply to the bare
// reading with TrimFinal. When the conversion raises, the shown percent and the reply keep
// their texts.

#include <string>
#include <string_view>

namespace core {

// Drops the leading and trailing columns: the reading and the final character remain.
void TrimReply(std::string& value);

// Drops the final character that TrimReply left after the reading.
void TrimFinal(std::string& value);

// Ends the reading at its first CR or LF, so that a sample stays one line of the log and the
// meter's bytes never form marks or lines of their own.
void EndAtLineBreak(std::string& value);

// The reading (followed by one further character, which is dropped) as a percent of the full
// range rangeText. The reading's point is always "."; decimalSeparator is the one of the range.
// Raises ConversionError for a range that is not a number and MathError for a zero range or
// an overflow; a reading that is not a number counts as 0.
float ReadingToPercent(std::string reading, std::string_view rangeText, char decimalSeparator);

// The shown percent: the first 6 characters of its general-format text.
std::string YValueText(float percent, char decimalSeparator);

}  // namespace core
