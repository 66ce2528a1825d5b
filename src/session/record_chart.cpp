// The chart: grid, value-to-row mapping, segments, pen colours, and replay of the log.

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/break_normaliser.h"
#include "core/reading.h"
#include "core/replay.h"
#include "session/decimal_separator.h"
#include "session/record_session.h"

using core::Canvas;

namespace app {
namespace {

constexpr std::array<core::Color, 7> kPenColors = {
    core::Rgb(0, 0, 0),   core::Rgb(255, 0, 0),   core::Rgb(0, 128, 0),   core::Rgb(255, 255, 0),
    core::Rgb(0, 0, 255), core::Rgb(128, 0, 128), core::Rgb(0, 255, 255),
};
constexpr core::Color kWhite = core::Rgb(255, 255, 255);
constexpr core::Color kBlack = core::Rgb(0, 0, 0);
constexpr core::Color kGrey = core::Rgb(128, 128, 128);

bool IsPenRow(int row) {
    return row >= 0 && row < static_cast<int>(kPenColors.size());
}

}  // namespace

void RecordSession::Create() {
    ClearChart();
    canvas_.SetPenColor(kBlack);
    DataStock.Clear();
}

void RecordSession::ClearChart() {
    canvas_.SetBrushColor(kWhite);
    canvas_.SetPenColor(kBlack);
    canvas_.SetPenStyle(Canvas::PenStyle::Solid);
    canvas_.Rectangle(0, 0, Canvas::kWidth, Canvas::kHeight);
    for (int i = 1; i <= 10; ++i) {
        canvas_.SetPenColor(kGrey);
        canvas_.SetPenStyle(i % 5 == 0 ? Canvas::PenStyle::Solid : Canvas::PenStyle::Dot);
        canvas_.MoveTo(0, Canvas::kGridRowStep * i);
        canvas_.LineTo(Canvas::kWidth, Canvas::kGridRowStep * i);
    }
    for (int i = 1; i <= 60; ++i) {
        canvas_.SetPenColor(kGrey);
        canvas_.SetPenStyle(i % 10 == 0 ? Canvas::PenStyle::Solid : Canvas::PenStyle::Dot);
        canvas_.MoveTo(Canvas::kGridColumnStep * i, 0);
        canvas_.LineTo(Canvas::kGridColumnStep * i, Canvas::kHeight);
    }
    RedrawChart();
}

// 0 % lies one grid step above the bottom edge, and every 10 % one step higher. Rows beyond the
// 32-bit range only come from a full range far below a millivolt; they are held at the range's
// ends, which lie far outside the surface either way.
std::int32_t RecordSession::ValueToY(float value) const {
    constexpr double kBottom = Canvas::kHeight;
    constexpr double kStep = Canvas::kGridRowStep;
    const double row = std::trunc(kBottom - static_cast<double>(value) * kStep * 0.1 - kStep);
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (!(row >= kLow)) return std::numeric_limits<std::int32_t>::min();
    if (row > kHigh) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(row);
}

void RecordSession::PlotSegment(std::int32_t x, float value) {
    canvas_.SetPenStyle(Canvas::PenStyle::Solid);
    canvas_.MoveTo(LastX / TimeDivisor, ValueToY(LastValue));
    canvas_.LineTo(x / TimeDivisor, ValueToY(value));
    LastX = x;
    LastValue = value;
    RedrawChart();
}

// During a replay the viewer hears of the chart once, at its end: a million segments would
// otherwise ask for a million repaints.
void RecordSession::RedrawChart() {
    if (!chartHeld_) viewer_.ChartChanged();
}

void RecordSession::ApplyPenColor(int row) {
    if (IsPenRow(row)) canvas_.SetPenColor(kPenColors[static_cast<std::size_t>(row)]);
}

void RecordSession::SetPenColorIndex(int index) {
    if (!IsPenRow(index)) return;
    penRow_ = index;
    viewer_.ShowPenRow(index);
    ApplyPenColor(index);
}

namespace {

// Draws replayed records with the session's pen colours and segments. The range and separator
// are read once, since nothing else runs during a replay, and Y_Value takes the text of the
// last converted line once the replay ends, also when a line ends it with an error: forming
// and laying out the field's text a million times would cost most of a long replay. The chart
// is told of once the replay ends, the same way.
class ChartReplay : public core::ReplayTarget {
public:
    ChartReplay(RecordSession& session, bool& chartHeld, std::string range, char separator)
        : session_(session),
          chartHeld_(chartHeld),
          range_(std::move(range)),
          separator_(separator) {
        chartHeld_ = true;
    }
    ~ChartReplay() override {
        if (last_) session_.Viewer().ShowYValue(last_->YValueText());
        chartHeld_ = false;
        session_.Viewer().ChartChanged();
    }
    ChartReplay(const ChartReplay&) = delete;
    ChartReplay& operator=(const ChartReplay&) = delete;

    void NextRecord() override {
        session_.SetPenColorIndex((session_.PenColorIndex() + 1) %
                                  static_cast<int>(kPenColors.size()));
    }
    void PlotSample(std::int32_t milliseconds, const std::string& readingWithLf) override {
        last_ = core::ConvertReading(readingWithLf, range_, separator_);
        session_.PlotSegment(core::ChartTime(milliseconds), last_->Percent());
    }

private:
    RecordSession& session_;
    bool& chartHeld_;
    const std::string range_;
    const char separator_;
    std::optional<core::ConvertedReading> last_;
};

}  // namespace

void RecordSession::ReturnToOrigin() {
    LastX = 0;
    LastValue = 0.0f;
}

void RecordSession::BeginTrace(std::int32_t x, float value) {
    LastX = x;
    LastValue = value;
}

void RecordSession::ReplayLog() {
    Replay(DataStock);
}

// A restored log may hold the record as it was taken, its start marks inside their headers'
// lines: it is drawn as it will be once saved and loaded again.
void RecordSession::ShowRestoredRecord() {
    std::string text;
    core::NormaliseBreaks(DataStock.Text(), [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    core::RecordLog asLoaded(std::numeric_limits<std::size_t>::max());
    asLoaded.Restore(std::move(text));
    Replay(asLoaded);
}

void RecordSession::Replay(const core::RecordLog& log) {
    ReturnToOrigin();
    ChartReplay chart(*this, chartHeld_, inputs_.RangeText(), DecimalSeparator());
    core::ReplayLines(log, chart);
}

}  // namespace app
