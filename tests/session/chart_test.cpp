// The chart's parts on their own: the grid, the value-to-row mapping, one segment and the
// pen colour rows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session_fixture.h"
#include "support/line_end.h"

namespace {

using core::Canvas;
using testing_support::SessionTest;

constexpr core::Color kBlack = core::Rgb(0, 0, 0);
constexpr core::Color kWhite = core::Rgb(255, 255, 255);
constexpr core::Color kGrey = core::Rgb(128, 128, 128);
constexpr std::int32_t kMinRow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxRow = std::numeric_limits<std::int32_t>::max();

float Below(float value) {
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

float Above(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

// Row 360 is 0 %, every 36 rows up another 10 %; rows are cut towards zero, so the band from
// -1 to 1 (either side of 100 %) is row 0. Beyond the 32-bit range the rows stay at its ends.
TEST_F(SessionTest, ValueToYMapsPercentsToRowsAndTheirNeighbouringFloats) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        std::int32_t row;
    } cases[] = {
        {Below(0.0f), 360},
        {0.0f, 360},
        {Above(0.0f), 360},
        {Below(-0x1.1c71c6p-2f), 361},  // -1/3.6 %: the row rises from 360 to 361
        {-0x1.1c71c6p-2f, 360},
        {Below(10.0f), 324},
        {10.0f, 324},
        {Above(10.0f), 323},
        {Below(50.0f), 180},
        {50.0f, 180},
        {Above(50.0f), 179},
        {Below(-10.0f), 396},
        {-10.0f, 396},
        {Above(-10.0f), 395},
        {Below(0x1.8ee39p+6f), 1},  // 100 - 1/3.6 %: the row falls from 1 to 0
        {0x1.8ee39p+6f, 0},
        {Below(100.0f), 0},
        {100.0f, 0},
        {Above(100.0f), 0},
        {0x1.911c70p+6f, 0},  // 100 + 1/3.6 %: the row falls from 0 to -1
        {Above(0x1.911c70p+6f), -1},
        {Above(-0x1.1c71c4p+29f), 2147483419},
        {-0x1.1c71c4p+29f, kMaxRow},  // row 2147483649.6, past the top of the 32-bit range
        {Below(0x1.1c71ccp+29f), -2147483620},
        {0x1.1c71ccp+29f, kMinRow},  // row -2147483851.2, past its bottom
        {std::numeric_limits<float>::max(), kMinRow},
        {std::numeric_limits<float>::lowest(), kMaxRow},
        {kInf, kMinRow},
        {-kInf, kMaxRow},
        {kNaN, kMinRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session.ValueToY(c.value), c.row) << std::hexfloat << c.value;
}

// The white surface framed in black, a grey line every 36 rows (solid at 50 % and 0 %) and
// every 9 columns (solid every 90); a dotted line alternates grey and white from its first
// pixel, the columns drawn over the rows.
core::Color GridPixel(int x, int y) {
    const bool edge = x == 0 || y == 0 || x == Canvas::kWidth - 1 || y == Canvas::kHeight - 1;
    core::Color color = edge ? kBlack : kWhite;
    if (y % 36 == 0 && y > 0 && y < Canvas::kHeight)
        color = y % 180 == 0 || x % 2 == 0 ? kGrey : kWhite;
    if (x % 9 == 0 && x > 0) color = x % 90 == 0 || y % 2 == 0 ? kGrey : kWhite;
    return color;
}

TEST_F(SessionTest, ClearChartDrawsTheGridOverEveryPixel) {
    session.PlotSegment(35970, 50.0f);
    session.ClearChart();
    int mismatches = 0;
    for (int y = 0; y < Canvas::kHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) {
            if (session.Chart().Pixel(x, y) == GridPixel(x, y)) continue;
            if (++mismatches <= 10) ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(mismatches, 0);
    const struct {
        int x, y;
        core::Color color;
    } pixels[] = {
        {0, 0, kBlack},  {539, 395, kBlack}, {0, 35, kBlack},   {1, 36, kWhite},   {2, 36, kGrey},
        {0, 180, kGrey}, {539, 180, kGrey},  {539, 36, kWhite}, {539, 360, kGrey}, {9, 0, kGrey},
        {9, 1, kWhite},  {9, 395, kWhite},   {90, 395, kGrey},  {531, 394, kGrey}, {9, 37, kWhite},
        {10, 36, kGrey}, {271, 200, kWhite}, {538, 1, kWhite},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(session.Chart().Pixel(p.x, p.y), p.color) << p.x << ", " << p.y;
    EXPECT_EQ(session.Chart().PenColor(), kGrey);  // the grid's pen stays
}

struct SegmentCase {
    const char* name;
    std::int32_t x;
    // Pixels the segment from (0, 360) paints in the pen colour, and ones it leaves alone.
    std::vector<std::pair<int, int>> drawn;
    std::vector<std::pair<int, int>> untouched;
};

class Segment : public SessionTest, public ::testing::WithParamInterface<SegmentCase> {};

// To 50 % at the column x / 66: the end pixel stays the grid's.
TEST_P(Segment, RunsFromTheOriginToTheColumnOfItsTicks) {
    const SegmentCase& c = GetParam();
    const core::Canvas before = session.Chart();
    session.PlotSegment(c.x, 50.0f);
    for (const auto& [x, y] : c.drawn)
        EXPECT_EQ(session.Chart().Pixel(x, y), kBlack) << x << ", " << y;
    for (const auto& [x, y] : c.untouched)
        EXPECT_EQ(session.Chart().Pixel(x, y), before.Pixel(x, y)) << x << ", " << y;
    EXPECT_EQ(session.LastX, c.x);
    EXPECT_EQ(session.LastValue, 50.0f);
}

const SegmentCase kSegmentCases[] = {
    {"ToColumn10", 660, {{0, 360}, {5, 270}, {10, 181}}, {{10, 180}, {11, 180}, {0, 359}}},
    // Clipped at the right edge, where the line to (545, 180) has reached row 182.
    {"ToColumn545", 545 * 66, {{0, 360}, {272, 270}, {539, 182}}, {{539, 181}, {539, 183}}},
    // -50 / 66 is column 0: the segment runs up the left edge.
    {"ToXMinus50", -50, {{0, 360}, {0, 270}, {0, 181}}, {{0, 180}, {1, 270}}},
    // Column -50 lies left of the surface: only the first two steps are on it.
    {"ToColumnMinus50", -50 * 66, {{0, 360}, {0, 359}}, {{0, 358}, {1, 359}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Segment, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record drawn at 50 % up to column 30, then the steps, taken while it records with the
// overwrite box on, that start a new record.
struct NewRecordCase {
    friend void PrintTo(const NewRecordCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    void (*startNewRecord)(app::RecordSession& session);
};

class NewRecordTrace : public SessionTest, public ::testing::WithParamInterface<NewRecordCase> {
protected:
    // The meter's reply is waiting when the tick after ms samples it.
    void Sample(std::uint32_t ms, const char* reply) {
        meter.Send(reply);
        ASSERT_TRUE(side.WaitForArrival(std::string_view(reply).size()));
        TickAfter(ms);
    }

    // Opened before the port, to see the replies arrive.
    const testing_support::LineEnd side = testing_support::WatchPort(meter.Name());
};

// Nothing runs from the last point of the record before to the first point of the new record; its
// second sample draws on from that point. At 20 % a reading is on row 288, at 50 % on row 180.
TEST_P(NewRecordTrace, StartsAtItsOwnFirstPoint) {
    ConnectMeter();
    session.StartRecord();
    Sample(500, "AB 005.00CDEF\r");
    TickAfter(500);  // the countdown
    Sample(198'500, "AB 005.00CDEF\r");
    ASSERT_EQ(session.LastX, 1995);
    GetParam().startNewRecord(session);
    ASSERT_EQ(session.Mesure, "1");

    const core::Canvas before = session.Chart();
    Sample(500, "AB 002.00CDEF\r");
    EXPECT_EQ(session.LastX, 5);
    EXPECT_EQ(session.LastValue, 20.0f);
    for (int x = 0; x < Canvas::kWidth; ++x) {
        for (int y = 0; y < Canvas::kHeight; ++y)
            ASSERT_EQ(session.Chart().Pixel(x, y), before.Pixel(x, y)) << x << ", " << y;
    }
    TickAfter(500);                     // the countdown
    Sample(13'000, "AB 002.00CDEF\r");  // 14,000 ms: column 2
    EXPECT_EQ(session.LastX, 140);
    EXPECT_EQ(session.Chart().Pixel(1, 288), kBlack);
}

const NewRecordCase kNewRecordCases[] = {
    // The span chosen leaves the record, with its port open; the button starts a new one.
    {"AfterASpanChosenWhileRecording",
     [](app::RecordSession& session) {
         session.TimeScale(0);
         session.StartRecord();
     }},
    {"AfterAPauseAndOverwriteOn",
     [](app::RecordSession& session) {
         session.Overwrite(false);
         session.StartRecord();  // the pause
         session.Overwrite(true);
         session.StartRecord();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, NewRecordTrace, ::testing::ValuesIn(kNewRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows outside the pen colour group leave the pen as it is; row 6 is the last one, "藍".
TEST_F(SessionTest, ApplyPenColorTakesOnlyTheGroupsRows) {
    const struct {
        int row;
        core::Color pen;
    } cases[] = {{1, core::Rgb(255, 0, 0)},
                 {-1, core::Rgb(255, 0, 0)},
                 {6, core::Rgb(0, 255, 255)},
                 {7, core::Rgb(0, 255, 255)}};
    for (const auto& c : cases) {
        session.ApplyPenColor(c.row);
        EXPECT_EQ(session.Chart().PenColor(), c.pen) << c.row;
        EXPECT_EQ(session.PenColorIndex(), 0) << c.row;
    }
}

}  // namespace
