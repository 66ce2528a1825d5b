// The 500 ms sampling tick and the operations only it uses.

#include <QLocale>
#include <QTime>
#include <utility>

#include "core/reading.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "serial/meter_link.h"
#include "session/decimal_separator.h"
#include "session/meter_choice.h"
#include "session/record_session.h"
#include "session/time_of_day.h"

using core::IntToStr;
using core::StrToInt;

namespace app {
namespace {

// Worked out once: every tick uses it.
QString LongTimeText(const QTime& time) {
    static const TimeOfDay timeOfDay(QLocale::system());
    return timeOfDay.Text(time);
}

}  // namespace

RecordSession::RecordSession(PortSetup& line, Clock& clock, Beeper& beeper, RecordInputs& inputs,
                             RecordViewer& viewer)
    : line_(line),
      clock_(clock),
      beeper_(beeper),
      inputs_(inputs),
      viewer_(viewer),
      portWatch_(line.Link(), [this](const QString& text) { viewer_.Report(text); }) {}

void RecordSession::Tick() {
    viewer_.ShowTimeOfDay(LongTimeText(clock_.TimeOfDay()));
    if (Mesure != "1") return;
    if (StrToInt(PastTime) > StrToInt(TimeFull)) {
        SpanEnd();
        return;
    }
    portWatch_.OnRecordingTick(clock_.Now());
    if (StrToInt(Interval) > 0) {
        CountDown();
        return;
    }
    TakeSample();
}

// The mark goes in once the port is closed, before the record's state changes: a log too full to
// take it leaves the record running, and the next tick tries again.
void RecordSession::SpanEnd() {
    ClosePort();
    DataStock.Add(core::kSpanEndMark);
    InitTicks = IntToStr(clock_.Now());
    ResetRecording();
    Tell(RecordEvent::SpanEnd);
    ReturnToOrigin();
}

void RecordSession::CountDown() {
    Interval = IntToStr(StrToInt(Interval) - 1);
    beeper_.Beep();
    ToggleIndicator();
}

void RecordSession::TakeSample() {
    const core::Ticks init = StrToInt(InitTicks);
    PastTicks = IntToStr(core::TickSub(clock_.Now(), init));
    PastTime = IntToStr(StrToInt(PastTicks) / 1000);
    viewer_.ShowElapsed(QString::fromStdString(FormatElapsed()));
    const float percent = QueryMeter();
    const std::int32_t x = core::ChartTime(StrToInt(PastTicks));
    if (std::exchange(traceStartDue_, false)) BeginTrace(x, percent);
    PlotSegment(x, percent);
    WriteDueRecordHeader();
    LogSample(PastTicks, VoltageValue);
    TellSample();
    Interval = IntervalInit;
    ToggleIndicator();
}

std::string RecordSession::FormatElapsed() const {
    const std::int32_t s = StrToInt(PastTicks) / 1000;
    return IntToStr(s / 3600) + ":" + IntToStr((s / 60) % 60) + ":" + IntToStr(s % 60);
}

void RecordSession::ToggleIndicator() {
    viewer_.FlipIndicator();
}

// A meter of another profile than "standard" gives the log its reading in milli-units, which
// converts as the replay converts a logged reading.
float RecordSession::QueryMeter() {
    serial::MeterLink& link = line_.Link();
    const core::MeterProfile& meter = line_.Meter();
    if (meter.asks) link.SendCommand();
    link.ReadNewestReply();
    if (!meter.parse) {
        VoltageValue = link.ReceivedText();
        return ReadingToPercent(VoltageValue);
    }
    VoltageValue = LoggedReadingOf(meter, link.LastReceived().value_or(QByteArray()));
    return ShownPercent(
        core::ConvertReading(VoltageValue + "\n", inputs_.RangeText(), DecimalSeparator()));
}

// The open takes the settings window's fields; trouble with the open of a start or resume is
// reported once, here.
void RecordSession::OpenPort() {
    line_.Open();
    portWatch_.AfterOpen();
}

void RecordSession::ClosePort() {
    line_.Link().Close();
}

float RecordSession::ReadingToPercent(std::string& reply) {
    return ShownPercent(core::ConvertReply(reply, inputs_.RangeText(), DecimalSeparator()));
}

float RecordSession::ShownPercent(const core::ConvertedReading& converted) {
    viewer_.ShowYValue(converted.YValueText());
    return converted.Percent();
}

void RecordSession::LogSample(const std::string& ticks, const std::string& reading) {
    DataStock.Add(core::SampleLine(ticks, reading));
}

}  // namespace app
