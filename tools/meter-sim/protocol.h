#pragma once
// The meter protocols the simulator speaks.
//
//   standard  a query, then the fixed 14-character reply (reading_format.h)
//   scpi      a query line, then a line with the reading in volts (scpi_format.h)
//   fs9721    a 14-byte frame of LCD segment bits, sent unasked (fs9721_frame.h)
//   fs9922    a 14-byte frame of ASCII digits and flag bits, sent unasked (fs9922_frame.h)
//   es51922   a 14-byte frame of 7-bit ASCII codes, sent unasked (es51922_frame.h)

#include <chrono>
#include <optional>
#include <string_view>

namespace meter_sim {

enum class Protocol { kStandard, kScpi, kFs9721, kFs9922, kEs51922 };

// The protocol named as on the command line ("standard", "scpi", ...), if there is one.
std::optional<Protocol> ProtocolFromName(std::string_view name);

// Whether the meter sends frames on its own, without being asked.
bool IsStreaming(Protocol protocol);

// The time from one frame to the next of a streaming meter (zero for the others).
std::chrono::milliseconds FramePeriod(Protocol protocol);

// The bit rate of the meter's line when --baud is not given.
int DefaultBaud(Protocol protocol);

}  // namespace meter_sim
