// The recorder's start-up up to its first shown window: the program entry's own steps (the
// application object, the settings dialog, the main window, show), ended once the main window
// has been painted for the first time.

#include <stdlib.h>

#include "app/recorder.h"
#include "app/recorder_application.h"
#include "app/set_rs.h"
#include "first_paint.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app::RecorderApplication application(argc, argv);
    core::SystemTickClock clock;
    app::SystemBeeper beeper;
    TForm2 form2;
    TForm1 form1(form2, clock, beeper);
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    startup::ExitOnFirstPaint(form1);
    form1.show();
    return application.exec();
}
