// Replay of the record log onto the chart.

#include <QLineEdit>
#include <cstring>
#include <optional>

#include "core/error.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "recorder_fixture.h"
#include "support/case_name.h"
#include "support/expect_error.h"

namespace {

using testing_support::RecorderTest;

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

class Replay : public RecorderTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replay, DrawsWhatTheMarksAndFiltersLetThrough) {
    const ReplayCase& c = GetParam();
    LoadLog(c.log);
    form1->LastX = 777;
    const core::Canvas before = form1->Chart();
    if (c.error) {
        testing_support::ExpectError<core::ConversionError>([&] { form1->ReplayLog(); }, *c.error);
    } else {
        form1->ReplayLog();
    }
    EXPECT_EQ(form1->PenColorIndex(), c.penIndexAfter);
    EXPECT_EQ(form1->LastX, c.lastXAfter);
    EXPECT_EQ(ChartChanged(before, form1->Chart()), c.draws);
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

// A line that stops the replay leaves Y_Value with the text of the last line converted before
// it, or with its own text when none was.
TEST_F(RecorderTest, YValueAfterALineStopsTheReplay) {
    const std::pair<std::string, QString> cases[] = {
        {Lines({"@", "1000, 002.50", "2000, 001.25", ", 1.2345", "3000, 007.50"}),
         QStringLiteral("12.5")},
        {Lines({"@", "12.5, 1.2345", "3000, 007.50"}), QStringLiteral("shown")},
    };
    for (const auto& [log, shown] : cases) {
        LoadLog(log);
        form1->ShowYValue("shown");
        EXPECT_THROW(form1->ReplayLog(), core::ConversionError);
        EXPECT_EQ(form1->Y_Value->text(), shown);
    }
}

TEST_F(RecorderTest, ReplayOfALogNotReloadedDrawsNothingButResetsTheLastPoint) {
    form1->StartRecordClick();
    TickAfter(500);
    TickAfter(500);
    TickAfter(500);
    form1->StartRecordClick();
    form1->LastX = 300;
    const core::Canvas before = form1->Chart();
    form1->ReplayLog();
    EXPECT_FALSE(ChartChanged(before, form1->Chart()));
    EXPECT_EQ(form1->PenColorIndex(), 0);
    EXPECT_EQ(form1->LastX, 0);
    EXPECT_EQ(form1->LastValue, 0.0f);
}

// One record reloaded while "黒" shows: red, from column 0 at row 360.
TEST_F(RecorderTest, ReloadedRecordIsDrawnInTheNextColourFromTheOrigin) {
    LoadLog(Lines({"X axsis:10^-3 sec.", "Sample&Condition", "", "X_Axsis_Full(sec):3600",
                   "14:05:09", "DMM_Y_Axsis_Range:10mV", "", "@", "66000, 005.00", "$"}));
    form1->ReplayLog();
    const core::Color red = core::Rgb(255, 0, 0);
    EXPECT_EQ(form1->PenColorIndex(), 1);
    EXPECT_TRUE(RadioIn(form1->PenColor, 1)->isChecked());
    EXPECT_EQ(form1->Chart().Pixel(0, 360), red);
    EXPECT_EQ(form1->Chart().Pixel(5, 270), red);  // on the way to 50 % at column 10
    EXPECT_EQ(form1->LastValue, 50.0f);
    EXPECT_EQ(form1->Y_Value->text(), QStringLiteral("50"));
}

// Record k runs along the 50 % line from column 10k to 10(k+1), in colour k + 1.
TEST_F(RecorderTest, EightRecordsCycleThroughTheColours) {
    std::string log = Lines({"@", "0, 005.00", "$"});
    for (int k = 0; k < 8; ++k)
        log +=
            Lines({"@", core::SampleLine(core::IntToStr((k + 1) * 66000), " 005.00").c_str(), "$"});
    LoadLog(log);
    form1->ReplayLog();
    const core::Color colours[] = {core::Rgb(0, 128, 0),   core::Rgb(255, 255, 0),
                                   core::Rgb(0, 0, 255),   core::Rgb(128, 0, 128),
                                   core::Rgb(0, 255, 255), core::Rgb(0, 0, 0),
                                   core::Rgb(255, 0, 0),   core::Rgb(0, 128, 0)};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(form1->Chart().Pixel(10 * k + 5, 180), colours[k]) << k;
    EXPECT_EQ(form1->PenColorIndex(), 2);
}

TEST_F(RecorderTest, ReplayUsesTheDivisorOfTheSpanSelectedNow) {
    LoadLog(Lines({"@", "1464000, 005.00"}));
    ChooseTimeSpan(4);
    form1->ReplayLog();
    EXPECT_EQ(form1->Chart().Pixel(5, 270), core::Rgb(255, 0, 0));  // column 10 at 1464
    EXPECT_EQ(form1->LastX, 14640);
}

}  // namespace
