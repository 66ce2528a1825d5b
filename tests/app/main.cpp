// The app tests run real widgets on the offscreen platform, inside one QApplication.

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
    // The remembered folders of the data file dialogs go to a folder of this run alone.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
