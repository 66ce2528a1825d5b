#include "reply_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace meter_sim {
namespace {

using namespace std::string_literals;

std::vector<std::string> FirstReplies(const std::vector<std::string>& args, std::size_t count) {
    ReplySource source(ParseOptions(args));
    std::vector<std::string> replies;
    for (std::size_t i = 0; i < count; ++i)
        replies.push_back(source.Next());
    return replies;
}

TEST(ReplySourceTest, FormatsTheWaveformValueByValue) {
    EXPECT_EQ(FirstReplies({"--wave", "list:1,-2"}, 3),
              (std::vector<std::string>{"DC 001.00 mV \r", "DC-002.00 mV \r", "DC 001.00 mV \r"}));
}

TEST(ReplySourceTest, UsesTheChosenColumnsAndDecimals) {
    EXPECT_EQ(
        FirstReplies(
            {"--wave", "constant:12.34", "--decimals", "3", "--lead", "AC", "--trail", "VAC "}, 1),
        std::vector<std::string>{"AC 12.340VAC \r"});
}

TEST(ReplySourceTest, SpoilsOnlyEveryKthReply) {
    EXPECT_EQ(
        FirstReplies({"--fault", "partial", "--fault-every", "2"}, 4),
        (std::vector<std::string>{"DC 012.34 mV \r", "DC 012.", "DC 012.34 mV \r", "DC 012."}));
}

TEST(ReplySourceTest, SilentReplyStillMovesTheWaveformOn) {
    EXPECT_EQ(FirstReplies({"--wave", "ramp:0:10:1", "--fault", "silent", "--fault-every", "2"}, 3),
              (std::vector<std::string>{"DC 000.00 mV \r", "", "DC 002.00 mV \r"}));
}

TEST(ReplySourceTest, CountsTheRepliesMade) {
    ReplySource source(ParseOptions({}));
    source.Next();
    source.Next();
    EXPECT_EQ(source.Count(), 2u);
}

TEST(ReplySourceTest, DoubleSendsThisReplyAndTheNextAsOne) {
    EXPECT_EQ(FirstReplies({"--wave", "ramp:1:9:1", "--fault", "double", "--fault-every", "2"}, 3),
              (std::vector<std::string>{"DC 001.00 mV \r", "DC 002.00 mV \rDC 003.00 mV \r",
                                        "DC 004.00 mV \r"}));
}

TEST(ReplySourceTest, OverloadShowsAllNinesInTheStandardReply) {
    EXPECT_EQ(FirstReplies({"--fault", "overload", "--fault-every", "2"}, 2),
              (std::vector<std::string>{"DC 012.34 mV \r", "DC 999.99 mV \r"}));
}

TEST(ReplySourceTest, TellsWhetherTheLastReplyWasFaulty) {
    ReplySource source(ParseOptions({"--fault", "split", "--fault-every", "2"}));
    source.Next();
    EXPECT_FALSE(source.LastWasFaulty());
    source.Next();
    EXPECT_TRUE(source.LastWasFaulty());
}

struct ProtocolReplyCase {
    std::vector<std::string> args;
    std::vector<std::string> replies;
};

class ProtocolReplyTest : public ::testing::TestWithParam<ProtocolReplyCase> {};

TEST_P(ProtocolReplyTest, FormatsAndSpoilsInTheChosenProtocol) {
    EXPECT_EQ(FirstReplies(GetParam().args, GetParam().replies.size()), GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolReplyTest,
    ::testing::Values(
        ProtocolReplyCase{{"--protocol", "scpi", "--wave", "list:12.34,-1.5"},
                          {"+1.23400000E-02\n", "-1.50000000E-03\n"}},
        ProtocolReplyCase{{"--protocol", "scpi", "--fault", "overload", "--fault-every", "2"},
                          {"+1.23400000E-02\n", "+9.9E37\n"}},
        ProtocolReplyCase{{"--protocol", "es51922", "--wave", "list:7393,12.34"},
                          {"107393;000:0\r\n", "401234;000:0\r\n"}},
        ProtocolReplyCase{{"--protocol", "es51922", "--fault", "partial"}, {"401234;"}},
        ProtocolReplyCase{{"--protocol", "es51922", "--fault", "overload"}, {"300000;100:0\r\n"}},
        ProtocolReplyCase{{"--protocol", "es51922", "--wave", "list:1,2", "--fault", "double"},
                          {"400100;000:0\r\n400200;000:0\r\n"}},
        ProtocolReplyCase{{"--protocol", "fs9922", "--fault", "silent", "--fault-every", "2"},
                          {"+0123 4\x30"
                           "\0\x40\x80\0\r\n"s,
                           ""}}));

}  // namespace
}  // namespace meter_sim
