// The recorder's start-up up to its first shown window: the program entry's own steps (the
// application object, the windows, the crash journal, the termination signals, show, the look
// for a record left unsaved), ended once the main window has been painted for the first time.

#include <stdlib.h>

#include "app/beeper.h"
#include "app/dialogs.h"
#include "app/program.h"
#include "app/recorder_application.h"
#include "first_paint.h"
#include "session/clock.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::ErrorReport report;
    app::RecorderApplication application(argc, argv, report);
    app::SystemClock clock;
    app::SystemBeeper beeper;
    app::SystemDialogs dialogs;
    app::Program program(report, clock, beeper, dialogs);
    startup::ExitOnFirstPaint(program.windows.form1);
    program.Start();
    return startup::RunToFirstPaint(application);
}
