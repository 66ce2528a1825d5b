// The recorder against the tests' store: its windows on the offscreen platform inside one
// application, and the program itself as a child.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/error_report.h"
#include "app/recorder_application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::ErrorReport unguarded;
    app::RecorderApplication application(argc, argv, unguarded);
    // The settings file naming the store is this run's alone.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
