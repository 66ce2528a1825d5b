#include "reading_format.h"

#include <gtest/gtest.h>

#include "core/reply_layout.h"

namespace meter_sim {
namespace {

namespace layout = core::reply_layout;

struct ReadingCase {
    double value;
    int decimals;
    const char* reading;
};

class ReadingFormatTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingFormatTest, FormatsTheSevenCharacterReading) {
    const ReadingCase& c = GetParam();
    EXPECT_EQ(FormatReading(c.value, c.decimals), c.reading);
}

TEST_P(ReadingFormatTest, PutsTheReadingInColumnsThreeToNine) {
    const ReadingCase& c = GetParam();
    const std::string reply = FormatReply("DC", c.value, c.decimals, " mV ");
    ASSERT_EQ(reply.size(), layout::kReplyWidth);
    EXPECT_EQ(reply.substr(0, layout::kLeadWidth), "DC");
    EXPECT_EQ(reply.substr(layout::kReadingStart, layout::kReadingWidth), c.reading);
    EXPECT_EQ(reply.substr(layout::kTrailStart, layout::kTrailWidth), " mV ");
    EXPECT_EQ(reply.back(), '\r');
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingFormatTest,
    ::testing::Values(ReadingCase{12.34, 2, " 012.34"}, ReadingCase{-1.23, 2, "-001.23"},
                      ReadingCase{0.0, 2, " 000.00"},
                      ReadingCase{-0.004, 2, " 000.00"},  // no sign on a reading of zero
                      ReadingCase{-0.006, 2, "-000.01"}, ReadingCase{999.99, 2, " 999.99"},
                      // too large for the columns: all nines, sign kept
                      ReadingCase{999.996, 2, " 999.99"}, ReadingCase{1234.5, 2, " 999.99"},
                      ReadingCase{-5000.0, 2, "-999.99"}, ReadingCase{1e300, 2, " 999.99"},
                      ReadingCase{-1e300, 2, "-999.99"},
                      // no decimals: no point, six digits
                      ReadingCase{123456.0, 0, " 123456"}, ReadingCase{1234567.0, 0, " 999999"},
                      ReadingCase{-42.0, 0, "-000042"}, ReadingCase{12.345678, 3, " 12.346"},
                      ReadingCase{1.23456, 4, " 1.2346"}, ReadingCase{0.125, 1, " 0000.1"},
                      // decimals beyond what fits are clamped
                      ReadingCase{0.5, 9, " 0.5000"}, ReadingCase{7.6, -1, " 000008"}));

TEST(ReplyFormatTest, UsesTheGivenLeadingAndTrailingCharacters) {
    EXPECT_EQ(FormatReply("AC", 230.4, 1, "VAC "), "AC 0230.4VAC \r");
}

TEST(ClampDecimalsTest, KeepsDecimalsWithinWhatFits) {
    EXPECT_EQ(ClampDecimals(-1), 0);
    EXPECT_EQ(ClampDecimals(3), 3);
    EXPECT_EQ(ClampDecimals(6), kMaxDecimals);
}

}  // namespace
}  // namespace meter_sim
