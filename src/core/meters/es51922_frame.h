#pragma once
// The frames of the ES51922 handheld-meter chip: fourteen 7-bit bytes at 19200 baud 7O1, sent
// unasked: the range, five ASCII digits, the function, a status and four option bytes, CR and
// LF. Read as 8-bit bytes, bit 7 carries the parity; it is ignored.

#include <optional>
#include <string_view>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"

namespace core {

// The newest whole frame among the waiting bytes: twelve bytes from 0x30 to 0x3F, then CR LF.
std::optional<FrameSpan> NewestEs51922Frame(std::string_view bytes);

// The reading one frame shows, in the unit and scale its function and range give. An overload
// when the status says OL; unreadable for a non-digit, a function or range without a scale
// (temperature, the adapter input, duty cycle), or a frame that is not one.
MeterValue ParseEs51922(std::string_view frame);

}  // namespace core
