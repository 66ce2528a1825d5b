#pragma once
// The values the simulated meter reads, one per reply.
//
//   constant:V                       V every time
//   ramp:FROM:TO:STEP                FROM, FROM+STEP, ... as long as TO is not passed, then
//                                    FROM again; STEP must lead from FROM towards TO
//   sine:AMPLITUDE:PERIOD:OFFSET     OFFSET + AMPLITUDE * sin(2 pi n / PERIOD), PERIOD in replies
//   list:V1,V2,...                   the values in turn, over and over

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace meter_sim {

class Waveform {
public:
    // Raises core::Error when text is none of the forms above.
    static Waveform Parse(std::string_view text);
    static Waveform Constant(double value);

    // The value of reply number n, counting from 0.
    double ValueAt(std::uint64_t n) const;

private:
    struct Flat {
        double value;
    };
    struct Ramp {
        double from;
        double step;
        std::uint64_t steps_per_cycle;
    };
    struct Sine {
        double amplitude;
        double period;
        double offset;
    };
    struct Cycle {
        std::vector<double> values;
    };
    using Shape = std::variant<Flat, Ramp, Sine, Cycle>;

    explicit Waveform(Shape shape) : shape_(std::move(shape)) {}

    static Shape ParseRamp(std::string_view parameters);
    static Shape ParseSine(std::string_view parameters);
    static Shape ParseCycle(std::string_view parameters);

    Shape shape_;
};

}  // namespace meter_sim
