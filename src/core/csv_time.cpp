#include "core/csv_time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace core {
namespace {

constexpr std::uint32_t kMillisecondsPerSecond = 1000;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::uint32_t kSecondsPerHour = 3600;
constexpr std::uint64_t kMillisecondsPerDay = 86'400'000;
constexpr std::uint32_t kHoursOnTheHalfDay = 12;

struct ClockTime {
    std::uint32_t hour, minute, second;
};

// The value of the run of digits at the start of text, taken off it, when the run is from
// fewest to most digits long; nothing otherwise.
std::optional<std::uint32_t> TakeNumber(std::string_view& text, std::size_t fewest,
                                        std::size_t most) {
    const std::size_t width = std::min(text.find_first_not_of("0123456789"), text.size());
    if (width < fewest || width > most) return std::nullopt;
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + width, value);
    text.remove_prefix(width);
    return value;
}

// ":mm" or ":ss" (".mm" or ".ss" with that separator), taken off text.
std::optional<std::uint32_t> TakeSixtieth(std::string_view& text, char separator) {
    if (!text.starts_with(separator)) return std::nullopt;
    text.remove_prefix(1);
    const std::optional<std::uint32_t> value = TakeNumber(text, 2, 2);
    if (!value || *value >= kSecondsPerMinute) return std::nullopt;
    return value;
}

// "H:mm:ss", "HH:mm:ss", "H.mm.ss" or "HH.mm.ss" at the start of text, taken off it; the hour
// is not checked.
std::optional<ClockTime> TakeClock(std::string_view& text) {
    const std::optional<std::uint32_t> hour = TakeNumber(text, 1, 2);
    if (!hour || text.empty() || (text[0] != ':' && text[0] != '.')) return std::nullopt;
    const char separator = text[0];
    const std::optional<std::uint32_t> minute = TakeSixtieth(text, separator);
    if (!minute) return std::nullopt;
    const std::optional<std::uint32_t> second = TakeSixtieth(text, separator);
    if (!second) return std::nullopt;
    return ClockTime{*hour, *minute, *second};
}

// 0 for an AM mark, 12 for a PM mark; nothing for any other text.
std::optional<std::uint32_t> HoursOfMark(std::string_view mark) {
    for (const std::string_view am : {"AM", "am", "A.M.", "a.m."}) {
        if (mark == am) return 0;
    }
    for (const std::string_view pm : {"PM", "pm", "P.M.", "p.m."}) {
        if (mark == pm) return kHoursOnTheHalfDay;
    }
    return std::nullopt;
}

// The hour of the day of a 12-hour clock's 1 to 12 and its mark's hours.
std::optional<std::uint32_t> HourOfHalfDay(std::uint32_t hour, std::string_view mark) {
    const std::optional<std::uint32_t> markHours = HoursOfMark(mark);
    if (!markHours || hour == 0 || hour > kHoursOnTheHalfDay) return std::nullopt;
    return hour % kHoursOnTheHalfDay + *markHours;
}

// The clock and the mark of a 12-hour time, one space between, the mark after the clock or
// before it; no mark for a 24-hour time, which has no space.
struct MarkedClock {
    std::string_view clock;
    std::optional<std::string_view> mark;
};

MarkedClock SplitMark(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == text.npos) return {text, std::nullopt};
    if (space > 0 && !std::isdigit(static_cast<unsigned char>(text[0])))
        return {text.substr(space + 1), text.substr(0, space)};
    return {text.substr(0, space), text.substr(space + 1)};
}

// The texts are made in a buffer on the stack and appended at once, in unsigned arithmetic:
// they are written for every row.
using TimeText = std::array<char, 40>;

char* WriteTwoDigits(char* out, std::uint32_t value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

char* WriteThreeDigits(char* out, std::uint32_t value) {
    *out++ = static_cast<char>('0' + value / 100);
    return WriteTwoDigits(out, value % 100);
}

char* WriteInteger(char* out, std::uint64_t value) {
    constexpr std::size_t kMostDigits = 20;
    return std::to_chars(out, out + kMostDigits, value).ptr;
}

}  // namespace

std::optional<std::int32_t> ReadTimeOfDay(std::string_view text) {
    auto [clockText, mark] = SplitMark(text);
    const std::optional<ClockTime> clock = TakeClock(clockText);
    if (!clock || !clockText.empty()) return std::nullopt;
    const std::optional<std::uint32_t> hour =
        mark ? HourOfHalfDay(clock->hour, *mark) : clock->hour;
    if (!hour || *hour >= 2 * kHoursOnTheHalfDay) return std::nullopt;
    const std::uint32_t seconds =
        *hour * kSecondsPerHour + clock->minute * kSecondsPerMinute + clock->second;
    return static_cast<std::int32_t>(seconds * kMillisecondsPerSecond);
}

void AppendSeconds(std::string& out, std::int32_t milliseconds) {
    const std::uint32_t magnitude = milliseconds < 0 ? 0u - static_cast<std::uint32_t>(milliseconds)
                                                     : static_cast<std::uint32_t>(milliseconds);
    TimeText text;
    char* end = text.data();
    if (milliseconds < 0) *end++ = '-';
    end = WriteInteger(end, magnitude / kMillisecondsPerSecond);
    *end++ = '.';
    end = WriteThreeDigits(end, magnitude % kMillisecondsPerSecond);
    out.append(text.data(), end);
}

void AppendTimeOfDay(std::string& out, std::int64_t milliseconds) {
    const auto total = static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t days = total / kMillisecondsPerDay;
    const auto ofDay = static_cast<std::uint32_t>(total % kMillisecondsPerDay);
    const std::uint32_t seconds = ofDay / kMillisecondsPerSecond;
    TimeText text;
    char* end = text.data();
    if (days > 0) {
        end = WriteInteger(end, days);
        *end++ = '+';
    }
    end = WriteTwoDigits(end, seconds / kSecondsPerHour);
    *end++ = ':';
    end = WriteTwoDigits(end, seconds % kSecondsPerHour / kSecondsPerMinute);
    *end++ = ':';
    end = WriteTwoDigits(end, seconds % kSecondsPerMinute);
    *end++ = '.';
    end = WriteThreeDigits(end, ofDay % kMillisecondsPerSecond);
    out.append(text.data(), end);
}

}  // namespace core
