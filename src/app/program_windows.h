#pragma once
// The program's two windows as its entry makes them: the settings dialog, hidden, and the
// main window, centred, on the system's tick count and beep. Closing the main window ends the
// program, whether the dialog is shown or not. The error report stays above the main window.

#include "app/beeper.h"
#include "app/error_report.h"
#include "app/placement.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/tick_clock.h"

namespace app {

struct ProgramWindows {
    ProgramWindows() {
        form2.setAttribute(Qt::WA_QuitOnClose, false);
        CentreOnScreen(&form1);
        ErrorReport::Instance().SetOwner(&form1);
    }

    core::SystemTickClock clock;
    SystemBeeper beeper;
    TForm2 form2;
    TForm1 form1{form2, clock, beeper};
};

}  // namespace app
