// Takes arbitrary bytes as one line of the acquisition tool's analog output: its value keeps the
// invariants of meter_checks.h.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/meters/sigrok_line.h"
#include "meter_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckLoggedReading(
        core::ParseSigrokLine(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
