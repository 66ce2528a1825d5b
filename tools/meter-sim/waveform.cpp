#include "waveform.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/error.h"
#include "number_text.h"

namespace meter_sim {

namespace {

constexpr std::string_view kWhat = "--wave";
constexpr double kMaxRampSteps = 1e15;

[[noreturn]] void RaiseBadWave(std::string_view reason) {
    throw core::Error(std::string(kWhat) + ": " + std::string(reason));
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::vector<double> ParseNumbers(std::string_view text, char separator, std::size_t expected) {
    const std::vector<std::string_view> parts = Split(text, separator);
    if (expected != 0 && parts.size() != expected) {
        RaiseBadWave("expected " + std::to_string(expected) + " numbers in \"" + std::string(text) +
                     "\"");
    }
    std::vector<double> numbers;
    for (std::string_view part : parts)
        numbers.push_back(ParseNumber(part, kWhat));
    return numbers;
}

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for the compilers (clang 14) that deduce no aggregate's arguments by themselves.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

Waveform Waveform::Parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        RaiseBadWave("\"" + std::string(text) + "\" has no values");
    const std::string_view kind = text.substr(0, colon);
    const std::string_view parameters = text.substr(colon + 1);
    if (kind == "constant") return Constant(ParseNumber(parameters, kWhat));
    if (kind == "ramp") return Waveform(ParseRamp(parameters));
    if (kind == "sine") return Waveform(ParseSine(parameters));
    if (kind == "list") return Waveform(ParseCycle(parameters));
    RaiseBadWave("unknown wave \"" + std::string(kind) + "\"");
}

Waveform Waveform::Constant(double value) {
    return Waveform(Flat{value});
}

Waveform::Shape Waveform::ParseRamp(std::string_view parameters) {
    const std::vector<double> n = ParseNumbers(parameters, ':', 3);
    const double from = n[0], to = n[1], step = n[2];
    const double steps = (to - from) / step;
    if (step == 0 || steps < 0) RaiseBadWave("the ramp's step must lead from FROM towards TO");
    // The small allowance keeps 0:1:0.1 from losing its last step to rounding.
    const double whole_steps = std::floor(steps + 1e-9);
    if (whole_steps >= kMaxRampSteps) RaiseBadWave("the ramp has too many steps");
    return Ramp{from, step, static_cast<std::uint64_t>(whole_steps) + 1};
}

Waveform::Shape Waveform::ParseSine(std::string_view parameters) {
    const std::vector<double> n = ParseNumbers(parameters, ':', 3);
    if (n[1] <= 0) RaiseBadWave("the sine's period must be above zero");
    return Sine{n[0], n[1], n[2]};
}

Waveform::Shape Waveform::ParseCycle(std::string_view parameters) {
    return Cycle{ParseNumbers(parameters, ',', 0)};
}

double Waveform::ValueAt(std::uint64_t n) const {
    return std::visit(
        Overloaded{
            [](const Flat& flat) { return flat.value; },
            [n](const Ramp& ramp) {
                return ramp.from + static_cast<double>(n % ramp.steps_per_cycle) * ramp.step;
            },
            [n](const Sine& sine) {
                const double phase = std::fmod(static_cast<double>(n), sine.period) / sine.period;
                return sine.offset + sine.amplitude * std::sin(2 * std::numbers::pi * phase);
            },
            [n](const Cycle& cycle) { return cycle.values[n % cycle.values.size()]; },
        },
        shape_);
}

}  // namespace meter_sim
