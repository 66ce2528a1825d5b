#pragma once
// The program's two windows as its entry makes them: the main window, centred, on the clock, the
// beeper and the dialogs it is handed, and the settings dialog, built hidden when it is first
// asked for: until then the line to the meter keeps its settings, the meter chosen in an earlier
// run among them. Closing the main window ends the program, whether the dialog is shown or not.
// Both report to the report they are handed, which stays above the main window. The program hands
// in the system's clock, beep and dialogs; a test hands in its own and builds the very same
// windows.

#include <memory>

#include "app/dialogs.h"
#include "app/error_report.h"
#include "app/meter_choice_settings.h"
#include "app/placement.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "session/beeper.h"
#include "session/clock.h"
#include "session/port_setup.h"

namespace app {

class ProgramWindows {
public:
    ProgramWindows(ErrorReport& report, Clock& clock, Beeper& beeper, Dialogs& dialogs)
        : report_(report),
          form1(
              report, line, [this]() -> TForm2& { return Form2(); }, clock, beeper, dialogs) {
        CentreOnScreen(&form1);
        report_.SetOwner(&form1);
        LoadMeterChoice(line);
    }

    TForm2& Form2() {
        if (!form2_) {
            form2_ = std::make_unique<TForm2>(report_, line);
            form2_->setAttribute(Qt::WA_QuitOnClose, false);
        }
        return *form2_;
    }

private:
    ErrorReport& report_;

public:
    PortSetup line;

private:
    std::unique_ptr<TForm2> form2_;  // goes after the main window, before the line

public:
    TForm1 form1;
};

}  // namespace app
