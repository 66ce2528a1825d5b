// Each frame worked out by hand from the chip's published layout: sign, four ASCII digits, a
// blank, the point ("0" none, "1", "2", "4"), SB1 (AUTO 0x20, DC 0x10, bar negative 0x01),
// SB2, SB3 (m 0x40), SB4 (V 0x80), the bar graph, CR LF.

#include "fs9922_frame.h"

#include <gtest/gtest.h>

namespace meter_sim {
namespace {

using namespace std::string_literals;

struct Fs9922Case {
    const char* shown;
    Sample sample;
    std::string frame;
};

class Fs9922FrameTest : public ::testing::TestWithParam<Fs9922Case> {};

TEST_P(Fs9922FrameTest, SpellsTheAutorangedReading) {
    EXPECT_EQ(Fs9922Frame(GetParam().sample), GetParam().frame) << GetParam().shown;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, Fs9922FrameTest,
    ::testing::Values(
        Fs9922Case{"012.3 mV", {12.34}, "+0123 4\x30\0\x40\x80\0\r\n"s},
        Fs9922Case{"000.0 mV: zero has no sign", {-0.04}, "+0000 4\x30\0\x40\x80\0\r\n"s},
        Fs9922Case{"599.9 mV", {599.94}, "+5999 4\x30\0\x40\x80\0\r\n"s},
        Fs9922Case{"0.600 V: 599.96 mV no longer fits", {599.96}, "+0600 1\x30\0\0\x80\0\r\n"s},
        Fs9922Case{"-1.235 V", {-1234.5}, "-1235 1\x31\0\0\x80\0\r\n"s},
        Fs9922Case{"45.68 V", {45678}, "+4568 2\x30\0\0\x80\0\r\n"s},
        Fs9922Case{"345.7 V", {345678}, "+3457 4\x30\0\0\x80\0\r\n"s},
        Fs9922Case{"5999 V", {5'999'000}, "+5999 0\x30\0\0\x80\0\r\n"s},
        Fs9922Case{" 0.L V: beyond the last range", {6'000'000}, "+?0:? 2\x30\0\0\x80\0\r\n"s},
        Fs9922Case{" 0.L V: an overload", {-1.0, true}, "+?0:? 2\x30\0\0\x80\0\r\n"s}));

}  // namespace
}  // namespace meter_sim
