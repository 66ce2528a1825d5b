#include "serial/reconnect_policy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using serial::ReconnectPolicy;

struct Step {
    std::uint32_t at;  // tick count
    bool due;
};

// A loss seen at 4'294'966'796, 500 ms before the tick count wraps; a tick every 250 ms.
TEST(ReconnectPolicy, FirstAttemptAtOnceThenAtMostOnceASecondAcrossTheWrap) {
    constexpr std::uint32_t kLoss = 4'294'966'796u;
    ReconnectPolicy policy;
    ASSERT_TRUE(policy.LossSeen(static_cast<core::Ticks>(kLoss)));
    const std::vector<Step> steps{{kLoss, true},        {kLoss + 250, false}, {kLoss + 500, false},
                                  {kLoss + 999, false}, {kLoss + 1000, true}, {kLoss + 1250, false},
                                  {kLoss + 2000, true}, {kLoss + 2999, false}};
    for (const Step& step : steps)
        EXPECT_EQ(policy.AttemptDue(static_cast<core::Ticks>(step.at)), step.due) << step.at;
}

TEST(ReconnectPolicy, EachLossIsToldOnceAndEndsWhenTheMeterIsHeardAgain) {
    ReconnectPolicy policy;
    EXPECT_FALSE(policy.AttemptDue(0));
    EXPECT_TRUE(policy.LossSeen(0));
    EXPECT_FALSE(policy.LossSeen(500));
    EXPECT_TRUE(policy.Down());
    // Opened again, but nothing heard on it before it goes again: the same loss.
    policy.LineBack();
    EXPECT_FALSE(policy.Down());
    EXPECT_FALSE(policy.AttemptDue(5000));
    EXPECT_FALSE(policy.LossSeen(6000));
    EXPECT_TRUE(policy.AttemptDue(6000));
    // Back, and the meter heard: the next loss is a new one.
    policy.LineBack();
    policy.MeterHeard();
    EXPECT_TRUE(policy.LossSeen(9000));
    EXPECT_TRUE(policy.AttemptDue(9000));
    // A record opens the port anew: a loss after it is told again.
    policy.Reset();
    EXPECT_FALSE(policy.Down());
    EXPECT_TRUE(policy.LossSeen(12000));
}

}  // namespace
