#pragma once
// The frame tables of the handheld-meter chips: the bytes waiting after one or two reads, where
// the newest whole frame among them starts, and the value it shows.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"

namespace core::meter_cases {

using Coupling = MeterValue::Coupling;

inline MeterValue Number(double milli, std::string unit, Coupling coupling = Coupling::kNone) {
    return {MeterValue::State::kNumber, milli, std::move(unit), coupling};
}

inline MeterValue Overload(std::string unit) {
    return OverloadValue(std::move(unit));
}

inline MeterValue Unreadable() {
    return UnreadableValue();
}

inline void ExpectValue(const MeterValue& got, const MeterValue& want) {
    EXPECT_EQ(got.state, want.state);
    if (want.state == MeterValue::State::kUnreadable) return;
    EXPECT_EQ(got.unit, want.unit);
    if (want.state != MeterValue::State::kNumber) return;
    EXPECT_DOUBLE_EQ(got.milli, want.milli);
    EXPECT_EQ(got.coupling, want.coupling);
}

inline std::string WithFirstByte(std::string frame, char first) {
    frame.front() = first;
    return frame;
}

struct FrameCase {
    const char* what;
    std::string bytes;
    // Where the newest whole frame starts; nothing for none.
    std::optional<std::size_t> start;
    MeterValue value;
    // When not 0: the bytes the first of two reads gave, which hold no whole frame yet.
    std::size_t firstRead = 0;
};

template <typename NewestFrame, typename Parse>
void CheckFrameCase(const FrameCase& c, NewestFrame newestFrame, Parse parse) {
    SCOPED_TRACE(c.what);
    const std::string_view bytes = c.bytes;
    if (c.firstRead > 0) {
        EXPECT_FALSE(newestFrame(bytes.substr(0, c.firstRead)));
    }
    const std::optional<FrameSpan> span = newestFrame(bytes);
    ASSERT_EQ(span.has_value(), c.start.has_value());
    if (!span) return;
    EXPECT_EQ(span->start, *c.start);
    EXPECT_EQ(span->consumed, *c.start + kChipFrameSize);
    ExpectValue(parse(bytes.substr(span->start, kChipFrameSize)), c.value);
}

}  // namespace core::meter_cases
