#include "session/port_watch.h"

#include "serial/meter_link.h"
#include "session/sigrok_command.h"

namespace app {

// Each text ends in the step in ASCII brackets, so the report adds no "." after it.
QString OpenTroubleText(const QString& port, const QString& step, bool deviceOpened) {
    const QString text =
        deviceOpened
            ? QStringLiteral("ポート「%1」の設定ができません。記録は続けます (%2)")
            : QStringLiteral("ポート「%1」を開けません。読み値のないまま記録を続けます (%2)");
    return text.arg(port, step);
}

// A lost line shows in the read of every sample until it is back.
QString LineLostText(const QString& port) {
    return QStringLiteral(
               "ポート「%1」の回線が切れました。記録は続け、1秒ごとに開き直します (In ReadFile)")
        .arg(port);
}

void PortWatch::AfterOpen() {
    policy_.Reset();
    const QString& step = link_.OpenFault();
    if (step.isEmpty()) return;
    const bool opened = link_.Line().State() == serial::HandleState::Open;
    report_(link_.ProgramMissing() ? MissingProgramText(link_.OpenedName())
                                   : OpenTroubleText(link_.OpenedName(), step, opened));
}

// A program that ended says why, where it did.
QString PortWatch::LossText() {
    const QString complaint = link_.ProgramComplaint();
    return complaint.isEmpty() ? LineLostText(link_.OpenedName())
                               : ProgramEndedText(link_.OpenedName(), complaint);
}

void PortWatch::OnRecordingTick(core::Ticks now) {
    const serial::ByteLine& port = link_.Line();
    if (port.LineLost() && policy_.LossSeen(now)) report_(LossText());
    if (policy_.AttemptDue(now)) link_.Reopen();
    // Back through an attempt, or through the settings dialog's Open: no further attempt, which
    // the live connection would refuse. The loss is over once the meter has been heard again.
    if (port.State() != serial::HandleState::Open || port.LineLost()) return;
    policy_.LineBack();
    if (link_.HeardSinceOpen()) policy_.MeterHeard();
}

}  // namespace app
