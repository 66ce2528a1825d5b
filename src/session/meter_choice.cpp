#include "session/meter_choice.h"

#include "core/meters/meter_profile.h"

namespace app {
namespace {

// The codes the parity and stop bits fields take.
QString ParityCode(core::Parity parity) {
    switch (parity) {
        case core::Parity::kOdd:
            return QStringLiteral("1");
        case core::Parity::kEven:
            return QStringLiteral("2");
        case core::Parity::kNone:
            break;
    }
    return QStringLiteral("0");
}

QString StopBitsCode(int stopBits) {
    return stopBits == 2 ? QStringLiteral("2") : QStringLiteral("0");
}

void ApplySerial(PortSetup& line, const core::SerialSettings& serial) {
    line.SetBaudRate(QString::number(serial.baud));
    line.SetByteSize(QString::number(serial.dataBits));
    line.SetParity(ParityCode(serial.parity));
    line.SetStopBits(StopBitsCode(serial.stopBits));
}

// A meter that streams is asked nothing; one with a query of its own is asked it, each query
// ended as its replies are.
void ApplyQuery(PortSetup& line, const core::MeterProfile& profile) {
    if (!profile.asks) {
        line.SetQuery({});
        line.SetTerminator(QStringLiteral("None"));
    } else if (!profile.defaultQuery.empty()) {
        line.SetQuery(QString::fromUtf8(profile.defaultQuery.data(),
                                        static_cast<qsizetype>(profile.defaultQuery.size())));
        if (profile.framing == core::Framing::kLine) line.SetTerminator(QStringLiteral("NewLine"));
    }
}

// The standard meter is the one the window's initial settings are for.
void ApplyInitialSettings(PortSetup& line) {
    const PortSettings initial;
    line.SetBaudRate(initial.baudRate);
    line.SetByteSize(initial.byteSize);
    line.SetParity(initial.parity);
    line.SetStopBits(initial.stopBits);
    line.SetQuery(initial.query);
    line.SetTerminator(initial.terminator);
}

}  // namespace

void ApplyProfileDefaults(PortSetup& line, const QString& profile) {
    const core::MeterProfile* chosen = core::FindProfile(profile.toStdString());
    if (chosen == nullptr) return;
    if (chosen->name == "standard") {
        ApplyInitialSettings(line);
        return;
    }
    if (chosen->serial) ApplySerial(line, *chosen->serial);
    ApplyQuery(line, *chosen);
}

}  // namespace app
