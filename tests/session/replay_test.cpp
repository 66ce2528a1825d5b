// Replay of the record log onto the chart.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "core/error.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "session_fixture.h"
#include "support/case_name.h"
#include "support/expect_error.h"

namespace {

using testing_support::SessionTest;

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

bool ChartChanged(const core::Canvas& before, const core::Canvas& after) {
    const std::size_t bytes = core::Canvas::kWidth * core::Canvas::kHeight * 4;
    return std::memcmp(before.Bits(), after.Bits(), bytes) != 0;
}

struct ReplayCase {
    const char* name;
    std::string log;
    int penIndexAfter;
    std::int32_t lastXAfter;
    bool draws;
    std::optional<std::string> error;
};

class Replay : public SessionTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replay, DrawsWhatTheMarksAndFiltersLetThrough) {
    const ReplayCase& c = GetParam();
    LoadLog(c.log);
    session.LastX = 777;
    const core::Canvas before = session.Chart();
    if (c.error) {
        testing_support::ExpectError<core::ConversionError>([&] { session.ReplayLog(); }, *c.error);
    } else {
        session.ReplayLog();
    }
    EXPECT_EQ(session.PenColorIndex(), c.penIndexAfter);
    EXPECT_EQ(session.LastX, c.lastXAfter);
    EXPECT_EQ(ChartChanged(before, session.Chart()), c.draws);
}

const ReplayCase kReplayCases[] = {
    {"EmptyLog", "", 0, 0, false, {}},
    {"StartMarkOnTheLastLine", Lines({"head", "@"}), 1, 0, false, {}},
    {"StartThenStop", Lines({"@", "$", "1000, 1.2345"}), 1, 0, false, {}},
    {"TwoStartMarks", Lines({"@", "@", "1000, 1.2345"}), 1, 10, true, {}},
    {"EightCharactersPlotted", Lines({"@", "123,4567"}), 1, 1, true, {}},
    {"SevenCharactersSkipped", Lines({"@", "12,3456"}), 1, 0, false, {}},
    {"PlusSignSkipped", Lines({"@", "1000,+1.2345"}), 1, 0, false, {}},
    {"OddLastCharacterPasses", Lines({"@", "1000, 1.234V"}), 1, 10, false, {}},
    {"LeadingBlanks", Lines({"@", " 1500, 1.2345"}), 1, 15, true, {}},
    {"NegativeTicks", Lines({"@", "-500, 1.2345"}), 1, -5, true, {}},
    {"NoCommaSkipped", Lines({"@", "1000 1.2345"}), 1, 0, false, {}},
    {"LinesAfterStopNotDrawn", Lines({"@", "$", "head", "2000, 1.2345"}), 1, 0, false, {}},
    {"EmptyTicksStop", Lines({"@", "1000, 1.2345", ", 1.2345", "3000, 1.2345"}), 1, 10, true,
     "'' は数値ではありません"},
    {"TicksWithPointStop", Lines({"@", "12.5, 1.2345"}), 1, 0, false,
     "'12.5' は数値ではありません"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Replay, ::testing::ValuesIn(kReplayCases),
                         testing_support::CaseName());

// A line that stops the replay leaves the Y value with the text of the last line converted before
// it, or with its own text when none was.
TEST_F(SessionTest, YValueAfterALineStopsTheReplay) {
    const std::pair<std::string, std::string> cases[] = {
        {Lines({"@", "1000, 002.50", "2000, 001.25", ", 1.2345", "3000, 007.50"}), "12.5"},
        {Lines({"@", "12.5, 1.2345", "3000, 007.50"}), "shown"},
    };
    for (const auto& [log, yValue] : cases) {
        LoadLog(log);
        shown.yValue = "shown";
        EXPECT_THROW(session.ReplayLog(), core::ConversionError);
        EXPECT_EQ(shown.yValue, yValue);
    }
}

TEST_F(SessionTest, ReplayOfALogNotReloadedDrawsNothingButResetsTheLastPoint) {
    session.StartRecord();
    TickAfter(500);
    TickAfter(500);
    TickAfter(500);
    session.StartRecord();
    session.LastX = 300;
    const core::Canvas before = session.Chart();
    session.ReplayLog();
    EXPECT_FALSE(ChartChanged(before, session.Chart()));
    EXPECT_EQ(session.PenColorIndex(), 0);
    EXPECT_EQ(session.LastX, 0);
    EXPECT_EQ(session.LastValue, 0.0f);
}

// One record reloaded while "黒" shows: red, from column 0 at row 360.
TEST_F(SessionTest, ReloadedRecordIsDrawnInTheNextColourFromTheOrigin) {
    LoadLog(Lines({"X axsis:10^-3 sec.", "Sample&Condition", "", "X_Axsis_Full(sec):3600",
                   "14:05:09", "DMM_Y_Axsis_Range:10mV", "", "@", "66000, 005.00", "$"}));
    session.ReplayLog();
    const core::Color red = core::Rgb(255, 0, 0);
    EXPECT_EQ(session.PenColorIndex(), 1);
    EXPECT_EQ(shown.penRows, QStringList{QStringLiteral("1")});
    EXPECT_EQ(session.Chart().Pixel(0, 360), red);
    EXPECT_EQ(session.Chart().Pixel(5, 270), red);  // on the way to 50 % at column 10
    EXPECT_EQ(session.LastValue, 50.0f);
    EXPECT_EQ(shown.yValue, "50");
}

// Record k runs along the 50 % line from column 10k to 10(k+1), in colour k + 1.
TEST_F(SessionTest, EightRecordsCycleThroughTheColours) {
    std::string log = Lines({"@", "0, 005.00", "$"});
    for (int k = 0; k < 8; ++k)
        log +=
            Lines({"@", core::SampleLine(core::IntToStr((k + 1) * 66000), " 005.00").c_str(), "$"});
    LoadLog(log);
    session.ReplayLog();
    const core::Color colours[] = {core::Rgb(0, 128, 0),   core::Rgb(255, 255, 0),
                                   core::Rgb(0, 0, 255),   core::Rgb(128, 0, 128),
                                   core::Rgb(0, 255, 255), core::Rgb(0, 0, 0),
                                   core::Rgb(255, 0, 0),   core::Rgb(0, 128, 0)};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(session.Chart().Pixel(10 * k + 5, 180), colours[k]) << k;
    EXPECT_EQ(session.PenColorIndex(), 2);
}

TEST_F(SessionTest, ReplayOfAFileWithStrayBytesDrawsOnlyItsSampleLines) {
    LoadLog(Lines({"@", "1000, 012.34", "\x82\xA0\x82\xA2", "2000, 012.34", "$"}));
    session.ReplayLog();
    EXPECT_EQ(session.LastX, 20);
    EXPECT_EQ(shown.yValue, "123.40");
}

TEST_F(SessionTest, ReplayUsesTheDivisorOfTheSpanSelectedNow) {
    LoadLog(Lines({"@", "1464000, 005.00"}));
    ChooseTimeSpan(4);
    session.ReplayLog();
    EXPECT_EQ(session.Chart().Pixel(5, 270), core::Rgb(255, 0, 0));  // column 10 at 1464
    EXPECT_EQ(session.LastX, 14640);
}

}  // namespace
