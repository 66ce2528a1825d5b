// The main of the test programs that build the recorder's windows: real widgets on the offscreen
// platform, inside one application, with the settings file in a folder of the run's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/error_report.h"
#include "app/recorder_application.h"

int main(int argc, char** argv) {
    // Without it, test discovery on a machine with no display would abort.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Each test reports to a report of its own; this one takes errors that escape a handler.
    app::ErrorReport unguarded;
    app::RecorderApplication application(argc, argv, unguarded);
    // The settings file (the data file dialogs' folders, the meter, the store) is this run's alone.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
