#include "scpi_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace meter_sim {

namespace {

constexpr int kMantissaDecimals = 8;
constexpr double kMillivoltsPerVolt = 1000.0;
constexpr std::string_view kOverloadLine = "+9.9E37\n";
constexpr std::string_view kIdentification = "METER-SIM,SIMULATED DMM,0,1.0\n";

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string ScpiReadingLine(Sample sample) {
    if (sample.overload) return std::string(kOverloadLine);
    // to_chars keeps to the C locale and writes at least two exponent digits.
    std::array<char, 32> text{};
    const double volts = sample.millivolts / kMillivoltsPerVolt;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), volts,
                                      std::chars_format::scientific, kMantissaDecimals);
    std::string line(text.data(), result.ptr);
    std::ranges::replace(line, 'e', 'E');
    const std::string_view sign = line.starts_with('-') ? "" : "+";
    return std::string(sign) + line + '\n';
}

std::string ScpiIdentificationLine() {
    return std::string(kIdentification);
}

ScpiLine ClassifyScpiLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty()) return ScpiLine::kEmpty;
    if (line.find('?') == std::string_view::npos) return ScpiLine::kSetup;
    if (SameIgnoringCase(line, "*IDN?")) return ScpiLine::kIdentify;
    return ScpiLine::kMeasure;
}

}  // namespace meter_sim
