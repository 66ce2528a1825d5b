#include "paced_line.h"

#include <gtest/gtest.h>

namespace meter_sim {
namespace {

using Clock = PacedLine::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Any fixed moment will do: the line is driven by the times the test gives it.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);
const Clock::duration kCharacter1200 = Clock::duration(std::chrono::seconds(10)) / 1200;

class PacedLineTest : public ::testing::Test {
protected:
    PacedLine line_{1200};
};

TEST_F(PacedLineTest, IdleLineHasNothingDue) {
    EXPECT_TRUE(line_.Idle());
    EXPECT_EQ(line_.NextDue(), std::nullopt);
    EXPECT_EQ(line_.TakeDue(kStart), "");
}

TEST_F(PacedLineTest, HandsOutEachByteWhenItsCharacterTimeHasPassed) {
    line_.Send("ABC", kStart);
    EXPECT_EQ(line_.TakeDue(kStart), "");
    EXPECT_EQ(line_.NextDue(), kStart + kCharacter1200);
    EXPECT_EQ(line_.TakeDue(kStart + kCharacter1200 - nanoseconds(1)), "");
    EXPECT_EQ(line_.TakeDue(kStart + kCharacter1200), "A");
    EXPECT_EQ(line_.TakeDue(kStart + 3 * kCharacter1200), "BC");
    EXPECT_TRUE(line_.Idle());
}

TEST_F(PacedLineTest, LateCallerGetsEverythingDueAtOnce) {
    line_.Send("ABC", kStart);
    EXPECT_EQ(line_.TakeDue(kStart + milliseconds(500)), "ABC");
}

TEST_F(PacedLineTest, ReplyWaitsForItsEarliestStart) {
    line_.Send("AB", kStart + milliseconds(50));
    EXPECT_EQ(line_.TakeDue(kStart + milliseconds(50)), "");
    EXPECT_EQ(line_.NextDue(), kStart + milliseconds(50) + kCharacter1200);
}

TEST_F(PacedLineTest, ReplyQueuedWhileTheLineIsBusyFollowsTheOneBefore) {
    line_.Send("AB", kStart);
    line_.Send("CD", kStart);
    EXPECT_EQ(line_.TakeDue(kStart + 3 * kCharacter1200), "ABC");
    EXPECT_EQ(line_.TakeDue(kStart + 4 * kCharacter1200), "D");
}

TEST_F(PacedLineTest, ReplyAfterAQuietSpellStartsAtItsOwnTime) {
    line_.Send("A", kStart);
    EXPECT_EQ(line_.TakeDue(kStart + kCharacter1200), "A");
    const Clock::time_point later = kStart + std::chrono::seconds(1);
    line_.Send("B", later);
    EXPECT_EQ(line_.TakeDue(later), "");
    EXPECT_EQ(line_.TakeDue(later + kCharacter1200), "B");
}

TEST_F(PacedLineTest, DropForgetsWhatWasNotHandedOut) {
    line_.Send("ABC", kStart);
    EXPECT_EQ(line_.TakeDue(kStart + kCharacter1200), "A");
    line_.Drop();
    EXPECT_TRUE(line_.Idle());
    EXPECT_EQ(line_.TakeDue(kStart + milliseconds(500)), "");
}

TEST_F(PacedLineTest, EmptyReplyLeavesTheLineIdle) {
    line_.Send("", kStart);
    EXPECT_TRUE(line_.Idle());
}

TEST(UnpacedLineTest, HandsOutBytesAsSoonAsTheyMayStart) {
    PacedLine line(0);
    line.Send("ABC", kStart + milliseconds(5));
    EXPECT_EQ(line.TakeDue(kStart), "");
    EXPECT_EQ(line.TakeDue(kStart + milliseconds(5)), "ABC");
}

class BitRateTest : public ::testing::TestWithParam<int> {};

TEST_P(BitRateTest, FourteenCharacterReplyTakesFourteenCharacterTimes) {
    PacedLine line(GetParam());
    const Clock::duration character = Clock::duration(std::chrono::seconds(10)) / GetParam();
    line.Send("DC 012.34 mV \r", kStart);
    EXPECT_EQ(line.TakeDue(kStart + 14 * character - nanoseconds(1)).size(), 13u);
    EXPECT_EQ(line.TakeDue(kStart + 14 * character), "\r");
}

INSTANTIATE_TEST_SUITE_P(Rates, BitRateTest, ::testing::Values(300, 1200, 9600, 19200));

}  // namespace
}  // namespace meter_sim
