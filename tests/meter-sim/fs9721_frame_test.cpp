// Each frame worked out by hand from the chip's published layout: byte n carries n + 1 in
// its upper nibble; a digit's segments A B C sit under the sign or the point before it, D E
// F G in the next byte, with the chip's lettering (C top, B G upper, F middle, A E lower, D
// bottom): 0 = 7D, 1 = 05, 2 = 5B, 3 = 1F, 4 = 27, 5 = 3E, 6 = 7E, 7 = 15, 8 = 7F, 9 = 3F,
// L = 68.

#include "fs9721_frame.h"

#include <gtest/gtest.h>

#include "frame_bytes.h"

namespace meter_sim {
namespace {

struct Fs9721Case {
    const char* shown;
    Sample sample;
    std::string frame;
};

class Fs9721FrameTest : public ::testing::TestWithParam<Fs9721Case> {};

TEST_P(Fs9721FrameTest, CopiesTheLcdOfTheAutorangedReading) {
    EXPECT_EQ(Fs9721Frame(GetParam().sample), GetParam().frame) << GetParam().shown;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, Fs9721FrameTest,
    ::testing::Values(Fs9721Case{"012.3 mV",
                                 {12.34},
                                 Bytes({0x17, 0x27, 0x3D, 0x40, 0x55, 0x65, 0x7B, 0x89, 0x9F, 0xA0,
                                        0xB8, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"388.8 mV",
                                 {388.8},
                                 Bytes({0x17, 0x21, 0x3F, 0x47, 0x5F, 0x67, 0x7F, 0x8F, 0x9F, 0xA0,
                                        0xB8, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"000.0 mV: zero has no sign",
                                 {-0.04},
                                 Bytes({0x17, 0x27, 0x3D, 0x47, 0x5D, 0x67, 0x7D, 0x8F, 0x9D, 0xA0,
                                        0xB8, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"-1.235 V",
                                 {-1234.5},
                                 Bytes({0x17, 0x28, 0x35, 0x4D, 0x5B, 0x61, 0x7F, 0x83, 0x9E, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"06.79 V",
                                 {6789},
                                 Bytes({0x17, 0x27, 0x3D, 0x47, 0x5E, 0x69, 0x75, 0x83, 0x9F, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"045.7 V",
                                 {45678},
                                 Bytes({0x17, 0x27, 0x3D, 0x42, 0x57, 0x63, 0x7E, 0x89, 0x95, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{"2000 V",
                                 {2'000'000},
                                 Bytes({0x17, 0x25, 0x3B, 0x47, 0x5D, 0x67, 0x7D, 0x87, 0x9D, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{" 0.L V: beyond the last range",
                                 {8'000'000},
                                 Bytes({0x17, 0x20, 0x30, 0x47, 0x5D, 0x6E, 0x78, 0x80, 0x90, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})},
                      Fs9721Case{" 0.L V: an overload",
                                 {1.0, true},
                                 Bytes({0x17, 0x20, 0x30, 0x47, 0x5D, 0x6E, 0x78, 0x80, 0x90, 0xA0,
                                        0xB0, 0xC0, 0xD4, 0xE0})}));

// The published walk-through of this frame: a first byte 0x17 is RS232, AUTO and DC on and
// AC off; a digit 1 lights segments 2 and 3 only, X0000101 (0x05) across its two bytes.
TEST(Fs9721PublishedExampleTest, FlagsByteAndDigitOneAreAsDescribed) {
    const std::string frame = Fs9721Frame({1000.0});  // "1.000 V"
    EXPECT_EQ(static_cast<std::uint8_t>(frame[0]), 0x17);
    const int digit = (frame[1] & 0x07) << 4 | (frame[2] & 0x0F);
    EXPECT_EQ(digit, 0x05);
}

TEST(Fs9721FrameTest, EveryByteCarriesItsNumberForSync) {
    const std::string frame = Fs9721Frame({-388.8});
    ASSERT_EQ(frame.size(), 14u);
    for (std::size_t n = 0; n < frame.size(); ++n)
        EXPECT_EQ(static_cast<std::uint8_t>(frame[n]) >> 4, n + 1) << n;
}

}  // namespace
}  // namespace meter_sim
