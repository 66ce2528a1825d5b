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

// The sender's faults: the reply itself is left as it is.
INSTANTIATE_TEST_SUITE_P(SendersFaults, FaultTest,
                         ::testing::Values(FaultCase{Fault::kSplit, kReply},
                                           FaultCase{Fault::kDouble, kReply},
                                           FaultCase{Fault::kOverload, kReply}));

TEST(NoiseFaultTest, PutsFiveGarbageBytesBeforeTheReply) {
    const std::string sent = ApplyFault(Fault::kNoise, kReply, 3);
    ASSERT_EQ(sent.size(), kReply.size() + 5);
    EXPECT_EQ(sent.substr(5), kReply);
    EXPECT_EQ(sent.substr(0, 5).find_first_of("0123456789+-. \r\n"s + '\0'), std::string::npos)
        << sent;
}

TEST(FaultFromNameTest, KnowsTheFaultsOfEveryProtocol) {
    EXPECT_EQ(FaultFromName("noise"), Fault::kNoise);
    EXPECT_EQ(FaultFromName("split"), Fault::kSplit);
    EXPECT_EQ(FaultFromName("double"), Fault::kDouble);
    EXPECT_EQ(FaultFromName("overload"), Fault::kOverload);
}

TEST(ReplyPiecesTest, WholeReplyGoesAtOnce) {
    const std::vector<ReplyPiece> pieces = PiecesOf(kReply, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, kReply);
    EXPECT_EQ(pieces[0].delay, std::chrono::milliseconds(0));
}

TEST(ReplyPiecesTest, SplitReplyGoesInTwoHalvesAPauseApart) {
    const std::vector<ReplyPiece> pieces = PiecesOf(kReply, true);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].bytes, "DC 012.");
    EXPECT_EQ(pieces[0].delay, std::chrono::milliseconds(0));
    EXPECT_EQ(pieces[1].bytes, "34 mV \r");
    EXPECT_EQ(pieces[1].delay, kSplitPause);
}

TEST(ReplyPiecesTest, SplitOfASilentReplyIsNothing) {
    const std::vector<ReplyPiece> pieces = PiecesOf("", true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, "");
}

}  // namespace
}  // namespace meter_sim
