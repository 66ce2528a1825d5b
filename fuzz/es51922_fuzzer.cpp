// Takes arbitrary bytes as what a ES51922 meter's line delivered: the newest frame found among
// them and the value parsed from it, and from the first fourteen bytes whatever they are, keep
// the invariants of meter_checks.h.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/meters/es51922_frame.h"
#include "meter_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::CheckFrames(bytes, core::NewestEs51922Frame, core::ParseEs51922);
    fuzz::CheckLoggedReading(core::ParseEs51922(bytes.substr(0, core::kChipFrameSize)));
    return 0;
}
