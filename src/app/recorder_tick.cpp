// The 500 ms sampling tick and the operations only it uses.

#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTime>
#include <utility>

#include "app/decimal_separator.h"
#include "app/meter_line.h"
#include "app/recorder.h"
#include "app/time_of_day.h"
#include "core/reading.h"
#include "core/record_format.h"
#include "core/text_conversion.h"
#include "serial/meter_link.h"

using core::IntToStr;
using core::StrToInt;

namespace {

// Worked out once: every tick uses it.
QString LongTimeText(const QTime& time) {
    static const app::TimeOfDay timeOfDay(QLocale::system());
    return timeOfDay.Text(time);
}

}  // namespace

void TForm1::Timer1Timer() {
    NowTime->setText(LongTimeText(CurrentTime()));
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
void TForm1::SpanEnd() {
    ClosePort();
    DataStock.Add(core::kSpanEndMark);
    InitTicks = IntToStr(clock_.Now());
    ResetRecording();
    ReturnToOrigin();
}

void TForm1::CountDown() {
    Interval = IntToStr(StrToInt(Interval) - 1);
    beeper_.Beep();
    ToggleIndicator();
}

void TForm1::TakeSample() {
    const core::Ticks init = StrToInt(InitTicks);
    PastTicks = IntToStr(core::TickSub(clock_.Now(), init));
    PastTime = IntToStr(StrToInt(PastTicks) / 1000);
    PastTime2->setText(QString::fromStdString(FormatElapsed()));
    const float percent = QueryMeter();
    const std::int32_t x = core::ChartTime(StrToInt(PastTicks));
    if (std::exchange(traceStartDue_, false)) BeginTrace(x, percent);
    PlotSegment(x, percent);
    WriteDueRecordHeader();
    LogSample(PastTicks, VoltageValue);
    Interval = IntervalInit;
    ToggleIndicator();
}

std::string TForm1::FormatElapsed() const {
    const std::int32_t s = StrToInt(PastTicks) / 1000;
    return IntToStr(s / 3600) + ":" + IntToStr((s / 60) % 60) + ":" + IntToStr(s % 60);
}

void TForm1::ToggleIndicator() {
    Indicater->setChecked(!Indicater->isChecked());
}

float TForm1::QueryMeter() {
    serial::MeterLink& link = line_.Link();
    link.SendCommand();
    link.ReadNewestReply();
    VoltageValue = link.ReceivedText();
    return ReadingToPercent(VoltageValue);
}

// The open takes the settings window's fields; trouble with the open of a start or resume is
// reported once, here.
void TForm1::OpenPort() {
    line_.Open();
    portWatch_.AfterOpen();
}

void TForm1::ClosePort() {
    line_.Link().Close();
}

float TForm1::ReadingToPercent(std::string& reply) {
    const core::ConvertedReading converted =
        core::ConvertReply(reply, RangeText(), app::DecimalSeparator());
    ShowYValue(converted.YValueText());
    return converted.Percent();
}

void TForm1::ShowYValue(const std::string& text) {
    Y_Value->setText(QString::fromStdString(text));
}

std::string TForm1::RangeText() const {
    return Range->text().toStdString();
}
