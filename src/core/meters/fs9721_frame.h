#pragma once
// The frames of the FS9721 handheld-meter chip: fourteen bytes at 2400 baud 8N1, sent unasked.
// Each byte's high nibble is its place in the frame, 1 to 14; the low nibbles are the LCD's
// segments and annunciators, one bit each.

#include <optional>
#include <string_view>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"

namespace core {

// The newest whole frame among the waiting bytes: fourteen bytes whose high nibbles run 1 to 14.
std::optional<FrameSpan> NewestFs9721Frame(std::string_view bytes);

// The reading one frame shows. Unreadable when a digit's segments form no digit, when more
// than one point, prefix or unit is lit, or when the frame is not one; an overload when the
// display shows "0L".
MeterValue ParseFs9721(std::string_view frame);

}  // namespace core
