// Cost of one sample's reading conversion and of the text conversions under it.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "core/reading.h"
#include "core/text_conversion.h"

namespace {

struct Sample {
    std::string reply;
    std::string range;
};

// Replies as the meter sends them, with the ranges of a typical bench.
const std::array<Sample, 11> kSamples = {{
    {"AB 012.34CDEF\r", "100"},
    {"AB 012.34CDEF\r", "10"},
    {"AB-0.1234CDEF\r", "1"},
    {"AB 001234CDEF\r", "1"},
    {"AB 010.00CDEF\r", "10"},
    {"AB 000.00CDEF\r", "100"},
    {"AB  -1.23CDEF\r", "10"},
    {"AB12345.6CDEF\r", "100"},
    {"AB1000.00CDEF\r", "100"},
    {"AB 0.0001CDEF\r", "1000"},
    {"AB 012.34CDEF\r", "0.001"},
}};

// The received reply converted and its percent's text formed, as the main window does.
void BM_ReadingToPercentAndYValue(benchmark::State& state) {
    std::size_t i = 0;
    std::string reply;
    for (auto _ : state) {
        reply = kSamples[i].reply;
        const core::ConvertedReading converted = core::ConvertReply(reply, kSamples[i].range, '.');
        benchmark::DoNotOptimize(converted.YValueText());
        i = (i + 1) % kSamples.size();
    }
}
BENCHMARK(BM_ReadingToPercentAndYValue);

void BM_FloatToStr(benchmark::State& state) {
    const std::array<float, 6> values = {12.34f, -12.3f, 0.01234f, 1e-5f, 12345.6f, 3.4e38f};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::FloatToStr(values[i], '.'));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_FloatToStr);

void BM_StrToInt(benchmark::State& state) {
    const std::array<std::string, 4> texts = {"1234", "-123", "$FFFFFFFF", "   2147483647"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::StrToInt(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_StrToInt);

}  // namespace

BENCHMARK_MAIN();
