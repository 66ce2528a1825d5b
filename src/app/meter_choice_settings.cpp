#include "app/meter_choice_settings.h"

#include "app/meter_rows.h"
#include "app/settings_file.h"
#include "session/meter_choice.h"

namespace app {
namespace {

const QString kProfileKey = QStringLiteral("meter/profile");
const QString kLanKey = QStringLiteral("meter/lan");
const QString kHostKey = QStringLiteral("meter/host");
const QString kTcpPortKey = QStringLiteral("meter/tcpPort");
const QString kSigrokDriverKey = QStringLiteral("meter/sigrokDriver");

}  // namespace

void LoadMeterChoice(PortSetup& line) {
    const QSettings settings = SettingsFile();
    const QString profile = settings.value(kProfileKey).toString();
    const bool lan = settings.value(kLanKey).toBool();
    if (!MeterRowOf(profile, lan)) return;
    ApplyProfileDefaults(line, profile);
    line.SetHost(settings.value(kHostKey, line.Settings().host).toString());
    line.SetTcpPort(settings.value(kTcpPortKey, line.Settings().tcpPort).toString());
    line.SetSigrokDriver(settings.value(kSigrokDriverKey, line.Settings().sigrokDriver).toString());
}

void SaveMeterChoice(const PortSettings& chosen) {
    QSettings settings = SettingsFile();
    settings.setValue(kProfileKey, chosen.meter);
    settings.setValue(kLanKey, chosen.lan);
    settings.setValue(kHostKey, chosen.host);
    settings.setValue(kTcpPortKey, chosen.tcpPort);
    settings.setValue(kSigrokDriverKey, chosen.sigrokDriver);
}

}  // namespace app
