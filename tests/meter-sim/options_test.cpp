#include "options.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace meter_sim {
namespace {

TEST(OptionsTest, DefaultsMatchTheRecorderOutOfTheBox) {
    const Options options = ParseOptions({});
    EXPECT_EQ(options.terminator, Terminator::kNone);
    EXPECT_EQ(options.baud, 1200);
    EXPECT_EQ(options.delay_ms, 0);
    EXPECT_EQ(options.wave.ValueAt(0), 12.34);
    EXPECT_EQ(options.decimals, 2);
    EXPECT_EQ(options.lead, "DC");
    EXPECT_EQ(options.trail, " mV ");
    EXPECT_EQ(options.fault, Fault::kNone);
    EXPECT_EQ(options.fault_every, 1);
    EXPECT_EQ(options.vanish_after, 0);
    EXPECT_EQ(options.link_path, "");
    EXPECT_EQ(options.count_log_path, "");
    EXPECT_FALSE(options.show_help);
}

TEST(OptionsTest, ReadsEveryOptionWithItsValueApartOrAfterAnEqualsSign) {
    const Options options = ParseOptions({"--terminator",
                                          "cr",
                                          "--baud=9600",
                                          "--delay",
                                          "250",
                                          "--wave",
                                          "list:1,2",
                                          "--decimals=3",
                                          "--lead",
                                          "AC",
                                          "--trail",
                                          "VAC ",
                                          "--fault",
                                          "partial",
                                          "--fault-every",
                                          "4",
                                          "--vanish-after",
                                          "10",
                                          "--link",
                                          "/tmp/meter",
                                          "--count-log=/tmp/queries",
                                          "--help"});
    EXPECT_EQ(options.terminator, Terminator::kCr);
    EXPECT_EQ(options.baud, 9600);
    EXPECT_EQ(options.delay_ms, 250);
    EXPECT_EQ(options.wave.ValueAt(1), 2);
    EXPECT_EQ(options.decimals, 3);
    EXPECT_EQ(options.lead, "AC");
    EXPECT_EQ(options.trail, "VAC ");
    EXPECT_EQ(options.fault, Fault::kPartial);
    EXPECT_EQ(options.fault_every, 4);
    EXPECT_EQ(options.vanish_after, 10);
    EXPECT_EQ(options.link_path, "/tmp/meter");
    EXPECT_EQ(options.count_log_path, "/tmp/queries");
    EXPECT_TRUE(options.show_help);
}

TEST(OptionsTest, LaterOptionWins) {
    EXPECT_EQ(ParseOptions({"--baud", "2400", "--baud", "0"}).baud, 0);
}

struct DecimalsCase {
    const char* given;
    int kept;
};

class DecimalsOptionTest : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(DecimalsOptionTest, IsClampedToWhatFits) {
    EXPECT_EQ(ParseOptions({"--decimals", GetParam().given}).decimals, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalsOptionTest,
                         ::testing::Values(DecimalsCase{"0", 0}, DecimalsCase{"4", 4},
                                           DecimalsCase{"7", 4}, DecimalsCase{"-3", 0}));

class BadOptionsTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOptionsTest, AreRefused) {
    EXPECT_THROW(ParseOptions(GetParam()), core::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadOptionsTest,
    ::testing::Values(
        std::vector<std::string>{"--bogus"}, std::vector<std::string>{"stray"},
        std::vector<std::string>{"--baud"}, std::vector<std::string>{"--baud", "-1"},
        std::vector<std::string>{"--baud", "12x"}, std::vector<std::string>{"--delay", "1.5"},
        std::vector<std::string>{"--terminator", "CR"}, std::vector<std::string>{"--fault", "loud"},
        std::vector<std::string>{"--lead", "D"}, std::vector<std::string>{"--trail", "mV"},
        std::vector<std::string>{"--fault-every", "0"},
        std::vector<std::string>{"--vanish-after", "-1"},
        std::vector<std::string>{"--wave", "ramp:1"}, std::vector<std::string>{"--help=yes"}));

TEST(HelpTextTest, ExplainsEveryOption) {
    const std::string help = HelpText();
    for (const char* option :
         {"--terminator", "--baud", "--delay", "--wave", "--decimals", "--lead", "--trail",
          "--fault ", "--fault-every", "--vanish-after", "--link", "--count-log", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace meter_sim
