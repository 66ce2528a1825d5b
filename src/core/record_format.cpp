#include "core/record_format.h"

#include "core/text_conversion.h"

namespace core {

namespace {

constexpr std::size_t kShortestSampleLine = 8;

bool IsNumericCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ' || c == '-';
}

}  // namespace

std::string RecordHeader(const RecordHeaderFields& fields, bool overwriteOn) {
    std::string header(fields.notes);
    header += overwriteOn ? "\nX_Axsis_Full(sec):" : "\nX_Axsis_Full(sec)";
    header.append(fields.fullSeconds).append("\n").append(fields.timeOfDay);
    header.append("\nDMM_Y_Axsis_Range:").append(fields.rangeMillivolts).append("mV\n\n");
    return header.append(kStartMark);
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

std::optional<LoggedSample> ReadSampleLine(std::string_view line) {
    if (line.empty() || HasNonNumeric(line)) return std::nullopt;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.size() < kShortestSampleLine) return std::nullopt;
    return LoggedSample{StrToInt(line.substr(0, comma)), std::string(line.substr(comma + 1))};
}

}  // namespace core
