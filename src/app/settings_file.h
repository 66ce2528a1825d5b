#pragma once
// The settings file ($XDG_CONFIG_HOME/record/record.conf): the few choices the program keeps
// between runs.

#include <QSettings>

namespace app {

inline QSettings SettingsFile() {
    return QSettings(QStringLiteral("record"), QStringLiteral("record"));
}

}  // namespace app
