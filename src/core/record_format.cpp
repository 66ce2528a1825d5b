#include "core/record_format.h"

#include "core/text_conversion.h"

namespace core {

namespace {

constexpr std::size_t kShortestSampleLine = 8;
constexpr std::string_view kFullSpanLabel = "X_Axsis_Full(sec)";
constexpr std::string_view kRangeLabel = "DMM_Y_Axsis_Range:";
constexpr std::string_view kRangeUnit = "mV";

bool IsNumericCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ' || c == '-';
}

// "X_Axsis_Full(sec):3600" with overwrite on, "X_Axsis_Full(sec)3600" with it off.
bool IsFullSpanLine(std::string_view line) {
    if (!line.starts_with(kFullSpanLabel)) return false;
    line.remove_prefix(kFullSpanLabel.size());
    if (line.starts_with(':')) line.remove_prefix(1);
    return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::string_view> RangeOfLine(std::string_view line) {
    if (line.size() < kRangeLabel.size() + kRangeUnit.size() || !line.starts_with(kRangeLabel) ||
        !line.ends_with(kRangeUnit)) {
        return std::nullopt;
    }
    return line.substr(kRangeLabel.size(), line.size() - kRangeLabel.size() - kRangeUnit.size());
}

}  // namespace

std::string RecordHeader(const RecordHeaderFields& fields, bool overwriteOn) {
    std::string header(fields.notes);
    header.append("\n").append(kFullSpanLabel).append(overwriteOn ? ":" : "");
    header.append(fields.fullSeconds).append("\n").append(fields.timeOfDay);
    header.append("\n").append(kRangeLabel).append(fields.rangeMillivolts).append(kRangeUnit);
    return header.append("\n\n").append(kStartMark);
}

LoggedHeader ReadRecordHeader(const std::array<std::string_view, 4>& linesAbove) {
    const auto& [fullSpan, timeOfDay, range, empty] = linesAbove;
    if (!IsFullSpanLine(fullSpan) || !empty.empty()) return {};
    return {timeOfDay, RangeOfLine(range)};
}

std::string SampleLine(std::string_view ticks, std::string_view reading) {
    return std::string(ticks).append(",").append(reading);
}

bool HasNonNumeric(std::string_view text) {
    if (text.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (!IsNumericCharacter(text[i])) return true;
    }
    return false;
}

std::optional<SampleLineParts> SplitSampleLine(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> milliseconds = TryStrToInt(line.substr(0, comma));
    if (!milliseconds) return std::nullopt;
    return SampleLineParts{*milliseconds, line.substr(comma + 1)};
}

std::optional<LoggedSample> ReadSampleLine(std::string_view line) {
    if (line.empty() || HasNonNumeric(line)) return std::nullopt;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.size() < kShortestSampleLine) return std::nullopt;
    return LoggedSample{StrToInt(line.substr(0, comma)), std::string(line.substr(comma + 1))};
}

}  // namespace core
