// Which bytes of a backlog a read takes, and which reply it delivers.

#include "serial/reply_backlog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace {

constexpr std::size_t kMaxReply = 20;

struct BacklogCase {
    const char* name;
    std::string waiting;
    std::size_t taken;
    std::string reply;
};

void PrintTo(const BacklogCase& c, std::ostream* os) {
    *os << c.name;
}

class Backlog : public ::testing::TestWithParam<BacklogCase> {};

TEST_P(Backlog, TakesThroughTheNewestLineEndAndDeliversThatReply) {
    const BacklogCase& c = GetParam();
    const std::size_t taken = serial::ThroughNewestReply(c.waiting);
    EXPECT_EQ(taken, c.taken);
    const std::string read = c.waiting.substr(0, taken);
    EXPECT_EQ(std::string(serial::NewestReply(read, kMaxReply)), c.reply);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Backlog,
    ::testing::Values(BacklogCase{"NoLineEnd", std::string(21, 'x'), 21, ""},
                      BacklogCase{"NewestOfSeveral", "one\rtwo\rthree\rfour\rfi", 19, "four\r"},
                      BacklogCase{"CrLfEnds", "one\r\ntwo\r\nthree\r\nfour\r\n", 23, "four\r\n"},
                      BacklogCase{"OnlyLineEnds", std::string(21, '\n'), 21, std::string(20, '\n')},
                      BacklogCase{"ReplyLongerThanARead", std::string(30, 'x') + "\r", 31,
                                  std::string(20, 'x')}),
    testing_support::CaseName());

}  // namespace
