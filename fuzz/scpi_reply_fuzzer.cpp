// Takes arbitrary bytes as an instrument's reply line: its value keeps the invariants of
// meter_checks.h, and a number is below the overload mark.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/meters/scpi_reply.h"
#include "meter_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::MeterValue value =
        core::ParseScpiReply(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::CheckLoggedReading(value);
    if (value.state == core::MeterValue::State::kNumber)
        fuzz::Require(std::fabs(value.milli) < 9.9e40, "a number is below the overload mark");
    return 0;
}
