#pragma once
// The frames of the FS9922-DMM4 handheld-meter chip: fourteen bytes at 2400 baud 8N1, sent
// unasked: the sign, four ASCII digits, a space, the point's place, four status bytes of
// annunciator bits, the bar graph, CR and LF.

#include <optional>
#include <string_view>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"

namespace core {

// The newest whole frame among the waiting bytes: a sign, a space at byte 5, CR LF at the end.
std::optional<FrameSpan> NewestFs9922Frame(std::string_view bytes);

// The reading one frame shows. An overload for the digits "?0:?" (the display's "0L");
// unreadable for other non-digits, an unknown point place, two prefixes or units lit at once,
// or a frame that is not one.
MeterValue ParseFs9922(std::string_view frame);

}  // namespace core
