#include "autorange.h"

#include <cmath>

namespace meter_sim {

Display Autorange(std::span<const Range> ranges, Sample sample) {
    const Display overload{ranges.size() - 1, 0, false, true};
    if (sample.overload || !std::isfinite(sample.millivolts)) return overload;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const double steps = std::fabs(sample.millivolts) / ranges[i].step_millivolts;
        if (steps >= static_cast<double>(ranges[i].largest_count) + 0.5) continue;
        const std::int64_t count = std::llround(steps);
        return Display{i, count, sample.millivolts < 0 && count > 0, false};
    }
    return overload;
}

std::string ZeroPaddedDigits(std::int64_t count, std::size_t width) {
    std::string digits = std::to_string(count);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace meter_sim
