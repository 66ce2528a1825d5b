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
    const std::size_t taken = serial::ThroughNewestLineEnd(c.waiting);
    EXPECT_EQ(taken, c.taken);
    const std::string read = c.waiting.substr(0, taken);
    EXPECT_EQ(std::string(serial::NewestReply(read, kMaxReply)), c.reply);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Backlog,
    ::testing::Values(
        BacklogCase{"NoLineEnd", std::string(21, 'x'), 0, ""},
        BacklogCase{"NewestOfSeveral", "one\rtwo\rthree\rfour\rfi", 19, "four\r"},
        BacklogCase{"CrLfEnds", "one\r\ntwo\r\nthree\r\nfour\r\n", 23, "four\r\n"},
        BacklogCase{"OnlyLineEnds", std::string(21, '\n'), 21, ""},
        BacklogCase{"ReplyLongerThanARead", std::string(30, 'x') + "\r", 31, std::string(20, 'x')},
        // The tail of a reply whose start an earlier read took, then the start
        // of the next.
        BacklogCase{"StraddlingReplies", "34 V\rDC 1", 5, "34 V\r"},
        // Replies end in a lone CR: the other line breaks are inside a reply.
        BacklogCase{"OtherLineBreaksInsideAReply", "a\r\nb\nc\rd\r\ne\r", 12, "d\r\ne\r"},
        // The LF of a CR LF whose CR came with the read before.
        BacklogCase{"RestOfTheLineEndBefore", "\nDC 12 V\r\n", 10, "DC 12 V\r\n"}),
    testing_support::CaseName());

struct FirstLineCase {
    const char* name;
    std::string bytes;
    std::size_t through;
};

class FirstLine : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(FirstLine, EndsWithItsLineEnd) {
    EXPECT_EQ(serial::ThroughFirstLineEnd(GetParam().bytes), GetParam().through);
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstLine,
                         ::testing::Values(FirstLineCase{"Cr", "ab\rcd\r", 3},
                                           FirstLineCase{"CrLf", "ab\r\ncd\r\n", 4},
                                           FirstLineCase{"Lf", "ab\ncd", 3},
                                           FirstLineCase{"None", "abcd", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
