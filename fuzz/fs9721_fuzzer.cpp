// Takes arbitrary bytes as what a FS9721 meter's line delivered: the newest frame found among
// them and the value parsed from it, and from the first fourteen bytes whatever they are, keep
// the invariants of meter_checks.h.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/meters/fs9721_frame.h"
#include "meter_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::CheckFrames(bytes, core::NewestFs9721Frame, core::ParseFs9721);
    fuzz::CheckLoggedReading(core::ParseFs9721(bytes.substr(0, core::kChipFrameSize)));
    return 0;
}
