#include "waveform.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/error.h"

namespace meter_sim {
namespace {

struct WaveCase {
    const char* text;
    std::vector<double> first_values;
};

class WaveformTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveformTest, ProducesTheExpectedSequence) {
    const WaveCase& c = GetParam();
    const Waveform wave = Waveform::Parse(c.text);
    for (std::size_t n = 0; n < c.first_values.size(); ++n) {
        EXPECT_NEAR(wave.ValueAt(n), c.first_values[n], 1e-9) << c.text << " at reply " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WaveformTest,
    ::testing::Values(WaveCase{"constant:5", {5, 5, 5}}, WaveCase{"constant:+1e1", {10}},
                      WaveCase{"constant:-2.5", {-2.5, -2.5}},
                      WaveCase{"ramp:0:1:0.25", {0, 0.25, 0.5, 0.75, 1, 0, 0.25}},
                      WaveCase{"ramp:0:1:0.3", {0, 0.3, 0.6, 0.9, 0, 0.3}},
                      WaveCase{"ramp:10:0:-5", {10, 5, 0, 10}}, WaveCase{"ramp:3:3:1", {3, 3}},
                      WaveCase{"sine:10:4:50", {50, 60, 50, 40, 50, 60}},
                      WaveCase{"list:1,2.5,-3", {1, 2.5, -3, 1, 2.5}}));

TEST(WaveformTest, RampReachesItsEndDespiteRounding) {
    // 0.1 has no exact binary form: (1 - 0) / 0.1 comes out just below 10.
    const Waveform wave = Waveform::Parse("ramp:0:1:0.1");
    EXPECT_NEAR(wave.ValueAt(10), 1.0, 1e-9);
    EXPECT_EQ(wave.ValueAt(11), 0.0);
}

TEST(WaveformTest, ConstantNeedsNoParsing) {
    EXPECT_EQ(Waveform::Constant(7.5).ValueAt(3), 7.5);
}

class BadWaveformTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadWaveformTest, IsRefused) {
    EXPECT_THROW(Waveform::Parse(GetParam()), core::Error);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadWaveformTest,
                         ::testing::Values("", "constant", "square:1", "constant:", "constant:abc",
                                           "constant:nan", "constant:inf", "constant:1:2",
                                           "ramp:0:1", "ramp:0:1:0", "ramp:0:1:-0.5",
                                           "ramp:0:1e30:1e-30", "sine:1:0:0", "sine:1:-4:0",
                                           "list:", "list:1,,2", "list:1, 2"));

}  // namespace
}  // namespace meter_sim
