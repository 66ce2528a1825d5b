#include "session/sigrok_command.h"

#include <QStandardPaths>

#include "session/port_setup.h"

namespace app {
namespace {

// About 28 hours, in milliseconds: more than the 24-hour span.
const QString kReadForMs = QStringLiteral("100000000");

// The port as the tool's connection. A device under /dev named as the Port field names it
// (ttyUSB0, pts/4) gets its path; a path, and a connection of the tool's own (a USB address
// such as 1a86.e008 or 3.11, hid/..., tcp-raw/...), go as given.
QString Connection(const QString& port) {
    const bool ownForm = port.startsWith(u'/') || port.contains(u'.') || port.contains(u'=') ||
                         port.contains(u':') ||
                         (port.contains(u'/') && !port.startsWith(QLatin1String("pts/")));
    return ownForm ? port : QStringLiteral("/dev/") + port;
}

}  // namespace

QString SigrokProgram() {
    return QStringLiteral("sigrok-cli");
}

QStringList SigrokArguments(const PortSettings& settings) {
    QString driver = settings.sigrokDriver;
    if (!settings.portName.isEmpty())
        driver += QStringLiteral(":conn=") + Connection(settings.portName);
    QStringList arguments{QStringLiteral("--driver"), driver};
    for (const QString& line : settings.setupLines)
        arguments << QStringLiteral("--config") << line;
    return arguments << QStringLiteral("--output-format") << QStringLiteral("analog")
                     << QStringLiteral("--time") << kReadForMs;
}

bool ProgramOnPath(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString MissingProgramText(const QString& program) {
    return QStringLiteral("%1 が見つかりません。Debian のパッケージ %1 を入れてください")
        .arg(program);
}

QString ProgramEndedText(const QString& program, const QString& complaint) {
    return QStringLiteral("%1 が終わりました: %2 記録は続け、1秒ごとに起動し直します")
        .arg(program, complaint);
}

}  // namespace app
