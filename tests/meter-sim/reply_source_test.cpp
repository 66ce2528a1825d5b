#include "reply_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace meter_sim {
namespace {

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

}  // namespace
}  // namespace meter_sim
