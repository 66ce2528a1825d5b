#pragma once
// The invariants every meter parser keeps, checked on whatever it made of arbitrary bytes: a
// number is finite and its logged reading reads back within half its last digit; a frame's span
// lies inside the bytes, ends what it consumes, and no whole frame follows it.

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"
#include "core/reading.h"
#include "require.h"

namespace fuzz {

// The largest magnitude whose logged digits still fit a signed 32-bit integer, rounded down.
constexpr double kLoggable = 2147483647.0;

inline void CheckLoggedReading(const core::MeterValue& value) {
    const std::string reading = core::LoggedReading(value);
    if (value.state != core::MeterValue::State::kNumber) {
        Require(reading.empty(), "an overload or unreadable value logs nothing");
        return;
    }
    Require(std::isfinite(value.milli), "a parsed number is finite");
    if (reading.empty()) {
        Require(std::fabs(value.milli) >= kLoggable, "only a number too large logs nothing");
        return;
    }
    const std::size_t point = reading.find('.');
    Require((reading[0] == ' ' || reading[0] == '-') && point != std::string::npos &&
                point == reading.rfind('.'),
            "a logged reading is a sign column, digits and one point");
    Require(reading.size() == 7 || (reading.size() > 7 && point == reading.size() - 1),
            "a logged reading has seven columns, or more with the point last");
    const double halfLastDigit =
        0.5 * std::pow(10.0, -static_cast<double>(reading.size() - 1 - point));
    const float readBack = core::ConvertReading(reading + "\n", "100", '.').Percent();
    // The percent is single precision.
    const double slack = halfLastDigit + std::fabs(value.milli) * 1e-7;
    Require(std::fabs(static_cast<double>(readBack) - value.milli) <= slack,
            "a logged reading reads back within half its last digit");
}

template <typename NewestFrame, typename Parse>
void CheckFrames(std::string_view bytes, NewestFrame newestFrame, Parse parse) {
    const std::optional<core::FrameSpan> span = newestFrame(bytes);
    if (!span) return;
    Require(span->start + core::kChipFrameSize <= bytes.size(), "the frame lies inside the bytes");
    Require(span->consumed == span->start + core::kChipFrameSize,
            "what a frame consumes ends with it");
    Require(!newestFrame(bytes.substr(span->start + 1)), "no whole frame is newer");
    CheckLoggedReading(parse(bytes.substr(span->start, core::kChipFrameSize)));
}

}  // namespace fuzz
