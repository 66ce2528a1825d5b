#include "query_framer.h"

#include <gtest/gtest.h>

namespace meter_sim {
namespace {

struct FramingCase {
    Terminator terminator;
    std::string_view bytes;
    std::size_t queries;
};

class QueryFramerTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(QueryFramerTest, CountsTheQueriesCompleted) {
    const FramingCase& c = GetParam();
    EXPECT_EQ(CountQueries(c.bytes, c.terminator), c.queries);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, QueryFramerTest,
    ::testing::Values(
        FramingCase{Terminator::kNone, "", 0}, FramingCase{Terminator::kNone, "D", 1},
        FramingCase{Terminator::kNone, "DDD", 3}, FramingCase{Terminator::kNone, "D\r", 2},
        FramingCase{Terminator::kCr, "D", 0}, FramingCase{Terminator::kCr, "\r", 1},
        FramingCase{Terminator::kCr, "D\r", 1}, FramingCase{Terminator::kCr, "D\rD\r", 2},
        FramingCase{Terminator::kCr, "D\n", 0}, FramingCase{Terminator::kLf, "D\n", 1},
        FramingCase{Terminator::kLf, "D\r", 0}, FramingCase{Terminator::kLf, "D\r\nD\r\n", 2}));

TEST(QueryFramerTest, QuerySplitOverChunksCountsWhenItsTerminatorArrives) {
    EXPECT_EQ(CountQueries("D", Terminator::kCr), 0u);
    EXPECT_EQ(CountQueries("\r", Terminator::kCr), 1u);
}

TEST(TerminatorFromNameTest, KnowsTheCommandLineNames) {
    EXPECT_EQ(TerminatorFromName("none"), Terminator::kNone);
    EXPECT_EQ(TerminatorFromName("cr"), Terminator::kCr);
    EXPECT_EQ(TerminatorFromName("lf"), Terminator::kLf);
    EXPECT_EQ(TerminatorFromName("CR"), std::nullopt);
    EXPECT_EQ(TerminatorFromName(""), std::nullopt);
}

}  // namespace
}  // namespace meter_sim
