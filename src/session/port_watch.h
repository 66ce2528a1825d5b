#pragma once
// Port trouble in a record, where the user sees it, and a lost line brought back.
//
// A start or resume whose open leaves a step message is reported once, naming the port and
// the step, or the program that is not there. A line that goes away while recording is
// reported once per loss and opened again, with the settings it had, at most once a second of
// the tick count; until it is back every sample fails its send and read and logs an empty
// reading, as with any port that is not open. A loss ends when the meter is heard on the line
// again; a line that opens and goes again before that is still the same loss.

#include <QString>
#include <functional>
#include <utility>

#include "core/tick_clock.h"
#include "serial/reconnect_policy.h"

namespace serial {
class MeterLink;
}  // namespace serial

namespace app {

// The report texts: the port as it was opened, and the step message that shows the trouble.
QString OpenTroubleText(const QString& port, const QString& step, bool deviceOpened);
QString LineLostText(const QString& port);

class PortWatch {
public:
    // The reports go to report.
    PortWatch(serial::MeterLink& link, std::function<void(const QString&)> report)
        : link_(link), report_(std::move(report)) {}

    // After a start or resume has opened the port.
    void AfterOpen();
    // On every tick while recording, before it samples.
    void OnRecordingTick(core::Ticks now);

private:
    QString LossText();

    serial::MeterLink& link_;
    std::function<void(const QString&)> report_;
    serial::ReconnectPolicy policy_;
};

}  // namespace app
