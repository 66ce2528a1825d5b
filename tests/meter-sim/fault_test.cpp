#include "fault.h"

#include <gtest/gtest.h>

namespace meter_sim {
namespace {

using namespace std::string_literals;

const std::string kReply = "DC 012.34 mV \r";

struct FaultCase {
    Fault fault;
    std::string sent;
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, AltersTheReplyAsDocumented) {
    EXPECT_EQ(ApplyFault(GetParam().fault, kReply, 1), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(FaultCase{Fault::kNone, kReply},
                                           FaultCase{Fault::kFlood, kReply},
                                           FaultCase{Fault::kSilent, ""},
                                           FaultCase{Fault::kPartial, "DC 012."},
                                           FaultCase{Fault::kNul, "DC 01\0.34 m\0 \r"s}));

TEST(GarbageFaultTest, SendsAsManyBytesNoneOfWhichReadsAsANumber) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const std::string garbage = ApplyFault(Fault::kGarbage, kReply, seed);
        ASSERT_EQ(garbage.size(), kReply.size());
        EXPECT_EQ(garbage.find_first_of("0123456789+-. $xXabcdefABCDEF\r\n"s + '\0'),
                  std::string::npos)
            << garbage;
    }
}

TEST(GarbageFaultTest, IsReproducibleForASeedAndVariesBetweenSeeds) {
    EXPECT_EQ(ApplyFault(Fault::kGarbage, kReply, 7), ApplyFault(Fault::kGarbage, kReply, 7));
    EXPECT_NE(ApplyFault(Fault::kGarbage, kReply, 7), ApplyFault(Fault::kGarbage, kReply, 8));
}

struct ScheduleCase {
    std::uint64_t reply;
    int every;
    bool faulty;
};

class FaultScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(FaultScheduleTest, SpoilsEveryKthReply) {
    const ScheduleCase& c = GetParam();
    EXPECT_EQ(IsFaultyReply(c.reply, c.every), c.faulty) << c.reply << " of every " << c.every;
}

INSTANTIATE_TEST_SUITE_P(Replies, FaultScheduleTest,
                         ::testing::Values(ScheduleCase{1, 1, true}, ScheduleCase{2, 1, true},
                                           ScheduleCase{1, 3, false}, ScheduleCase{2, 3, false},
                                           ScheduleCase{3, 3, true}, ScheduleCase{6, 3, true},
                                           ScheduleCase{7, 3, false}));

TEST(FaultFromNameTest, KnowsTheCommandLineNames) {
    EXPECT_EQ(FaultFromName("none"), Fault::kNone);
    EXPECT_EQ(FaultFromName("silent"), Fault::kSilent);
    EXPECT_EQ(FaultFromName("partial"), Fault::kPartial);
    EXPECT_EQ(FaultFromName("garbage"), Fault::kGarbage);
    EXPECT_EQ(FaultFromName("nul"), Fault::kNul);
    EXPECT_EQ(FaultFromName("flood"), Fault::kFlood);
    EXPECT_EQ(FaultFromName("Silent"), std::nullopt);
}

}  // namespace
}  // namespace meter_sim
