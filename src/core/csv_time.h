#pragma once
// The time columns of the CSV export: the time of day a record's header gives, and the texts
// of a sample's elapsed seconds and of its own time of day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Milliseconds after midnight of a header's time of day: "H:mm:ss" or "HH:mm:ss" on the 24-hour
// clock, with ":" or "." between its numbers ("3.04.05"), or the same on the 12-hour clock with
// an AM/PM mark one space after it or before it ("3:04:05 PM", "PM 3:04:05"); the marks are
// "AM", "PM", "am", "pm", "A.M.", "P.M.", "a.m." and "p.m.". Nothing for any other text.
std::optional<std::int32_t> ReadTimeOfDay(std::string_view text);

// Milliseconds as seconds with three decimals: "12.005", "0.000", "-1.500".
void AppendSeconds(std::string& out, std::int32_t milliseconds);

// Milliseconds after the first midnight, at least 0, as "HH:MM:SS.mmm" on the 24-hour clock, led by
// the number of midnights passed and "+" once there is one ("1+00:00:01.000").
void AppendTimeOfDay(std::string& out, std::int64_t milliseconds);

}  // namespace core
