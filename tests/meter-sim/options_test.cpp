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

struct ProtocolOptionCase {
    std::vector<std::string> args;
    Protocol protocol;
    int baud;
};

class ProtocolOptionTest : public ::testing::TestWithParam<ProtocolOptionCase> {};

TEST_P(ProtocolOptionTest, ChoosesTheProtocolAndItsBitRate) {
    const Options options = ParseOptions(GetParam().args);
    EXPECT_EQ(options.protocol, GetParam().protocol);
    EXPECT_EQ(options.baud, GetParam().baud);
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolOptionTest,
    ::testing::Values(
        ProtocolOptionCase{{}, Protocol::kStandard, 1200},
        ProtocolOptionCase{{"--protocol", "standard"}, Protocol::kStandard, 1200},
        ProtocolOptionCase{{"--protocol", "scpi"}, Protocol::kScpi, 9600},
        ProtocolOptionCase{{"--protocol", "fs9721"}, Protocol::kFs9721, 2400},
        ProtocolOptionCase{{"--protocol", "fs9922"}, Protocol::kFs9922, 2400},
        ProtocolOptionCase{{"--protocol", "es51922"}, Protocol::kEs51922, 19200},
        ProtocolOptionCase{{"--baud", "300", "--protocol", "es51922"}, Protocol::kEs51922, 300},
        ProtocolOptionCase{{"--listen", "0"}, Protocol::kScpi, 0},
        ProtocolOptionCase{{"--listen", "5025", "--protocol", "scpi"}, Protocol::kScpi, 0},
        ProtocolOptionCase{{"--listen", "0", "--baud", "9600"}, Protocol::kScpi, 9600}));

TEST(ListenOptionTest, KeepsThePortAndTheReturnTime) {
    const Options options =
        ParseOptions({"--listen", "5025", "--vanish-after", "3", "--return-after", "250"});
    EXPECT_EQ(options.listen_port, 5025);
    EXPECT_EQ(options.return_after_ms, 250);
    EXPECT_EQ(ParseOptions({}).listen_port, -1);
    EXPECT_EQ(ParseOptions({}).return_after_ms, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OptionsThatDoNotGoTogether, BadOptionsTest,
    ::testing::Values(std::vector<std::string>{"--protocol", "fs9999"},
                      std::vector<std::string>{"--protocol", "SCPI"},
                      std::vector<std::string>{"--listen", "65536"},
                      std::vector<std::string>{"--listen", "-1"},
                      std::vector<std::string>{"--listen", "0", "--protocol", "fs9721"},
                      std::vector<std::string>{"--listen", "0", "--link", "/tmp/meter"},
                      std::vector<std::string>{"--return-after", "100"}));

TEST(HelpTextTest, ExplainsTheProtocolsTheServerAndEveryFault) {
    const std::string help = HelpText();
    for (const char* word :
         {"--protocol", "--listen", "--return-after", "standard", "scpi",     "fs9721",    "fs9922",
          "es51922",    "7O1",      "+9.9E37",        "silent",   "partial",  "garbage",   "nul",
          "flood",      "noise",    "split",          "double",   "overload", "setup TEXT"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

struct ProtocolTraitsCase {
    const char* name;
    Protocol protocol;
    std::chrono::milliseconds period;
};

class ProtocolTraitsTest : public ::testing::TestWithParam<ProtocolTraitsCase> {};

TEST_P(ProtocolTraitsTest, HandheldChipsStreamAtTheirOwnRate) {
    const ProtocolTraitsCase& c = GetParam();
    EXPECT_EQ(ProtocolFromName(c.name), c.protocol);
    EXPECT_EQ(FramePeriod(c.protocol), c.period);
    EXPECT_EQ(IsStreaming(c.protocol), c.period.count() > 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, ProtocolTraitsTest,
                         ::testing::Values(ProtocolTraitsCase{"standard", Protocol::kStandard, {}},
                                           ProtocolTraitsCase{"scpi", Protocol::kScpi, {}},
                                           ProtocolTraitsCase{"fs9721", Protocol::kFs9721,
                                                              std::chrono::milliseconds(250)},
                                           ProtocolTraitsCase{"fs9922", Protocol::kFs9922,
                                                              std::chrono::milliseconds(333)},
                                           ProtocolTraitsCase{"es51922", Protocol::kEs51922,
                                                              std::chrono::milliseconds(500)}));

}  // namespace
}  // namespace meter_sim
