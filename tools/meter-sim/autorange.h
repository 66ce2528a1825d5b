#pragma once
// How a handheld meter's autorange shows a value: the finest range that holds it.
//
// Each range is the value of its least digit (in millivolts) and the largest count the
// display holds in it. The value, rounded to whole counts, is shown in the first range (the
// finest) whose largest count holds it; a value that no range holds, or a sample marked as
// overload, is an overload in the last (the coarsest) range. A count of zero has no sign.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace meter_sim {

// One value the meter reads, in millivolts; an overload has no usable value.
struct Sample {
    double millivolts = 0;
    bool overload = false;
};

struct Range {
    double step_millivolts;
    std::int64_t largest_count;
};

struct Display {
    std::size_t range = 0;
    std::int64_t count = 0;  // the magnitude shown, in steps of the range
    bool negative = false;
    bool overload = false;
};

Display Autorange(std::span<const Range> ranges, Sample sample);

// The same for a chip's table of ranges, each entry with its Range as the member range.
template <typename ChipRange, std::size_t N>
Display Autorange(const std::array<ChipRange, N>& table, Sample sample) {
    std::array<Range, N> ranges{};
    for (std::size_t i = 0; i < N; ++i)
        ranges[i] = table[i].range;
    return Autorange(std::span<const Range>(ranges), sample);
}

// count as width decimal digits, zero-padded on the left.
std::string ZeroPaddedDigits(std::int64_t count, std::size_t width);

}  // namespace meter_sim
