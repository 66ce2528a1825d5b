#include "core/meters/scpi_reply.h"

#include <cmath>
#include <optional>

#include "core/meters/decimal_text.h"

namespace core {
namespace {

constexpr double kOverload = 9.9e37;
constexpr int kMilliShift = 3;

std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n") + 1 - first);
}

}  // namespace

MeterValue ParseScpiReply(std::string_view line) {
    const std::string_view number = Trimmed(line);
    const std::optional<double> value = ScaledDecimal(number, 0);
    if (!value) return UnreadableValue();
    if (std::fabs(*value) >= kOverload) return OverloadValue("");
    const std::optional<double> milli = ScaledDecimal(number, kMilliShift);
    if (!milli) return UnreadableValue();
    return {MeterValue::State::kNumber, *milli, "", MeterValue::Coupling::kNone};
}

}  // namespace core
