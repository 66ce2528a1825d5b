#pragma once
// The record log's lines as the recorder writes them and the replay reads them back: the
// marks around a record, the header that opens it and the sample lines within it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The last line of a record's header: the samples that follow are drawn.
inline constexpr std::string_view kStartMark = "@";
// A stop or pause: the lines that follow are not drawn until the next start mark.
inline constexpr std::string_view kStopMark = "$";
// The end of a full time span: a stop mark between line feeds, in one entry of the log.
inline constexpr std::string_view kSpanEndMark = "\n$\n";

// What a record's header tells, each as its text.
struct RecordHeaderFields {
    std::string_view notes;
    std::string_view fullSeconds;
    std::string_view timeOfDay;
    std::string_view rangeMillivolts;
};

// The header entry, ending in the start mark. With overwrite on, a ":" follows the label of
// the full time span; with overwrite off it does not.
std::string RecordHeader(const RecordHeaderFields& fields, bool overwriteOn);

// What the header above a start mark tells of its record, each as its text: nothing for one
// that cannot be read.
struct LoggedHeader {
    std::optional<std::string_view> timeOfDay;
    std::optional<std::string_view> rangeMillivolts;
};

// The header of the lines right above a start mark, the nearest last: the full time span
// (after the notes, which may take any number of lines), the time of day, the range and an
// empty line. Where the first and the last of these do not stand so, nothing is read; where
// the range line does not, the range is not.
LoggedHeader ReadRecordHeader(const std::array<std::string_view, 4>& linesAbove);

// "<elapsed milliseconds>,<reading>".
std::string SampleLine(std::string_view ticks, std::string_view reading);

// True when any character but the last is outside digits, ".", ",", " " and "-".
bool HasNonNumeric(std::string_view text);

// A line whose text before its first comma is an integer as the recorder reads one (see
// core::StrToInt), whatever follows: every line the recorder wrote for a sample, every line
// the replay draws, and more (see ReadSampleLine).
struct SampleLineParts {
    std::int32_t milliseconds;
    std::string_view reading;  // after the first comma
};

// The parts of such a line; nothing for any other line.
std::optional<SampleLineParts> SplitSampleLine(std::string_view line);

// A sample line as the replay reads it.
struct LoggedSample {
    std::int32_t milliseconds;
    std::string reading;
};

// The sample of a line of digits and separators, longer than 7 characters, holding a comma;
// nothing for any other line. A ticks text that is not an integer raises the conversion error
// naming it.
std::optional<LoggedSample> ReadSampleLine(std::string_view line);

}  // namespace core
