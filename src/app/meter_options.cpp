#include "app/meter_options.h"

namespace app {
namespace {

void Require(bool given, bool belongs, const QString& option, const QString& meters) {
    if (given && !belongs)
        throw UsageError(
            QStringLiteral("%1 は --meter %2 の設定です").arg(option, meters).toStdString());
}

}  // namespace

void CheckMeterOptions(const HeadlessSettings& settings) {
    const QString meter = settings.meter.value_or(QStringLiteral("standard"));
    const bool sigrok = meter == QLatin1String("sigrok");
    Require(!settings.setupLines.isEmpty(), sigrok || meter == QLatin1String("scpi"),
            QStringLiteral("--setup"), QStringLiteral("scpi か sigrok"));
    Require(settings.sigrokDriver.has_value(), sigrok, QStringLiteral("--sigrok-driver"),
            QStringLiteral("sigrok"));
    Require(settings.lan.has_value(), meter == QLatin1String("scpi"),
            QStringLiteral("--port tcp:HOST:PORT"), QStringLiteral("scpi"));
}

}  // namespace app
