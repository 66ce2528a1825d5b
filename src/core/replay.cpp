#include "core/replay.h"

#include "core/text_conversion.h"

namespace core {

namespace {

bool IsNumericCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ' || c == '-';
}

// Lines of digits and separators, longer than 7 characters, holding a comma.
void ReplaySampleLine(const std::string& line, ReplayTarget& target) {
    if (line.empty() || HasNonNumeric(line)) return;
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || line.size() <= 7) return;
    const std::int32_t milliseconds = StrToInt(std::string_view(line).substr(0, comma));
    target.PlotSample(milliseconds, line.substr(comma + 1) + "\n");
}

}  // namespace

bool HasNonNumeric(std::string_view text) {
    if (text.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (!IsNumericCharacter(text[i])) return true;
    }
    return false;
}

// The line after a start mark is handled in the same pass, so it is never itself taken as
// a start mark.
void ReplayLines(const RecordLog& log, ReplayTarget& target) {
    bool plotting = false;
    const int last = log.Count() - 1;
    for (int i = 0; i <= last; ++i) {
        std::string line = log.Strings(i);
        if (line == "@") {
            target.NextRecord();
            plotting = true;
            line = log.Strings(++i);
        }
        if (line == "$") plotting = false;
        if (plotting) ReplaySampleLine(line, target);
    }
}

}  // namespace core
