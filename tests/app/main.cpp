// The app tests run real widgets on the offscreen platform, inside one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/error_report.h"
#include "app/recorder_application.h"

namespace {

// The error report lives as long as the process: each test starts with it empty, so that a
// message one test left waiting never reaches the next.
class FreshErrorReport : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { app::ErrorReport::Instance().Clear(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Without it, test discovery on a machine with no display would abort.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::RecorderApplication application(argc, argv);
    // The remembered folders of the data file dialogs go to a folder of this run alone.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshErrorReport);
    return RUN_ALL_TESTS();
}
