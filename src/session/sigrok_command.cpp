#include "session/sigrok_command.h"

#include <QStandardPaths>

#include "session/port_setup.h"

namespace app {
namespace {

// About 28 hours, in milliseconds: more than the 24-hour span.
const QString kReadForMs = QStringLiteral("100000000");

QString Connection(const QString& port) {
    return port.contains(u'/') ? port : QStringLiteral("/dev/") + port;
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

}  // namespace app
