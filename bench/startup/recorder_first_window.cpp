// The recorder's start-up up to its first shown window: the program entry's own steps (the
// application object, the settings dialog, the main window, show), ended once the main window
// has been painted for the first time.

#include <stdlib.h>

#include "app/program_windows.h"
#include "app/recorder_application.h"
#include "first_paint.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::RecorderApplication application(argc, argv);
    app::ProgramWindows windows;
    startup::ExitOnFirstPaint(windows.form1);
    windows.form1.show();
    return application.exec();
}
