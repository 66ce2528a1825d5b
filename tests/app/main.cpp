// The app tests run real widgets on the offscreen platform, inside one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/recorder_application.h"

int main(int argc, char** argv) {
    // Without it, test discovery on a machine with no display would abort.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::RecorderApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
