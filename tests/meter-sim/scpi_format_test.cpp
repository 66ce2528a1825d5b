#include "scpi_format.h"

#include <gtest/gtest.h>

#include "scpi_lines.h"

namespace meter_sim {
namespace {

struct ScpiReadingCase {
    Sample sample;
    const char* line;
};

class ScpiReadingTest : public ::testing::TestWithParam<ScpiReadingCase> {};

TEST_P(ScpiReadingTest, WritesVoltsInNr3) {
    EXPECT_EQ(ScpiReadingLine(GetParam().sample), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Readings, ScpiReadingTest,
                         ::testing::Values(ScpiReadingCase{{1.23456789}, "+1.23456789E-03\n"},
                                           ScpiReadingCase{{12.34}, "+1.23400000E-02\n"},
                                           ScpiReadingCase{{-1.5}, "-1.50000000E-03\n"},
                                           ScpiReadingCase{{0.0}, "+0.00000000E+00\n"},
                                           ScpiReadingCase{{1'234'567.89}, "+1.23456789E+03\n"},
                                           ScpiReadingCase{{1e-300}, "+1.00000000E-303\n"},
                                           ScpiReadingCase{{12.34, true}, "+9.9E37\n"}));

TEST(ScpiIdentificationTest, IsOneLine) {
    EXPECT_EQ(ScpiIdentificationLine(), "METER-SIM,SIMULATED DMM,0,1.0\n");
}

struct ClassifyCase {
    const char* line;
    ScpiLine kind;
};

class ClassifyScpiLineTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyScpiLineTest, TellsSetUpFromQueries) {
    EXPECT_EQ(ClassifyScpiLine(GetParam().line), GetParam().kind) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ClassifyScpiLineTest,
                         ::testing::Values(ClassifyCase{"MEAS:VOLT:DC?", ScpiLine::kMeasure},
                                           ClassifyCase{"READ?", ScpiLine::kMeasure},
                                           ClassifyCase{"SYST:ERR?", ScpiLine::kMeasure},
                                           ClassifyCase{"*IDN?", ScpiLine::kIdentify},
                                           ClassifyCase{" *idn? ", ScpiLine::kIdentify},
                                           ClassifyCase{"CONF:VOLT:DC 10", ScpiLine::kSetup},
                                           ClassifyCase{"*RST", ScpiLine::kSetup},
                                           ClassifyCase{"", ScpiLine::kEmpty},
                                           ClassifyCase{"  ", ScpiLine::kEmpty}));

TEST(ScpiLinesTest, EndsLinesAtLfWithOrWithoutCr) {
    ScpiLines lines;
    EXPECT_EQ(lines.Take("READ?\nMEAS:VOLT:DC?\r\n*IDN"),
              (std::vector<std::string>{"READ?", "MEAS:VOLT:DC?"}));
    EXPECT_EQ(lines.Take("?"), std::vector<std::string>{});
    EXPECT_EQ(lines.Take("\r"), std::vector<std::string>{});
    EXPECT_EQ(lines.Take("\n\n"), (std::vector<std::string>{"*IDN?", ""}));
}

TEST(ScpiLinesTest, ClearForgetsTheUnfinishedLine) {
    ScpiLines lines;
    lines.Take("MEAS:VO");
    lines.Clear();
    EXPECT_EQ(lines.Take("READ?\n"), std::vector<std::string>{"READ?"});
}

}  // namespace
}  // namespace meter_sim
