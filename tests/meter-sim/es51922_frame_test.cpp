// Each frame worked out by hand from the chip's published layout: range, five digits,
// function ";" (volts), status (sign 4, OL 1), options 1 and 2, option 3 (DC 8, AUTO 2),
// option 4, CR LF, every code 0x30 plus its bits.

#include "es51922_frame.h"

#include <gtest/gtest.h>

namespace meter_sim {
namespace {

struct Es51922Case {
    const char* shown;
    Sample sample;
    const char* frame;
};

class Es51922FrameTest : public ::testing::TestWithParam<Es51922Case> {};

TEST_P(Es51922FrameTest, SpellsTheAutorangedReading) {
    EXPECT_EQ(Es51922Frame(GetParam().sample), GetParam().frame) << GetParam().shown;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, Es51922FrameTest,
    ::testing::Values(
        // The published reading "107393", 07.393 V, and the options "000:0" of a DC autorange.
        Es51922Case{"07.393 V", {7393}, "107393;000:0\r\n"},
        Es51922Case{"012.34 mV", {12.34}, "401234;000:0\r\n"},
        Es51922Case{"188.88 mV", {188.88}, "418888;000:0\r\n"},
        Es51922Case{"000.00 mV: zero has no sign", {-0.004}, "400000;000:0\r\n"},
        Es51922Case{"219.99 mV", {219.994}, "421999;000:0\r\n"},
        Es51922Case{"0.2200 V: 219.996 mV no longer fits", {219.996}, "002200;000:0\r\n"},
        Es51922Case{"-1.2345 V", {-1234.5}, "012345;400:0\r\n"},
        Es51922Case{"056.79 V", {56789}, "205679;000:0\r\n"},
        Es51922Case{"1000.0 V", {1'000'000}, "310000;000:0\r\n"},
        Es51922Case{"OL: beyond the last range", {2'200'000}, "300000;100:0\r\n"},
        Es51922Case{"OL: an overload", {-1.0, true}, "300000;100:0\r\n"}));

TEST(Es51922FrameTest, EveryByteFitsSevenBits) {
    for (const double millivolts : {-219.99, 7393.0, -2'199'000.0}) {
        for (const char byte : Es51922Frame({millivolts}))
            EXPECT_EQ(static_cast<unsigned char>(byte) & 0x80, 0) << millivolts;
    }
}

}  // namespace
}  // namespace meter_sim
