#pragma once
// The program's two windows as its entry makes them: the main window, centred, on the system's
// tick count and beep, and the settings dialog, built hidden when it is first asked for: until
// then the line to the meter keeps its settings, the meter chosen in an earlier run among them.
// Closing the main window ends the program, whether the dialog is shown or not. Both report to the
// report they are handed, which stays above the main window.

#include <memory>

#include "app/beeper.h"
#include "app/error_report.h"
#include "app/meter_choice_settings.h"
#include "app/placement.h"
#include "app/recorder.h"
#include "app/set_rs.h"
#include "core/tick_clock.h"
#include "session/port_setup.h"

namespace app {

class ProgramWindows {
public:
    explicit ProgramWindows(ErrorReport& report) : report_(report) {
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
    core::SystemTickClock clock;
    SystemBeeper beeper;
    PortSetup line;

private:
    std::unique_ptr<TForm2> form2_;  // goes after the main window, before the line

public:
    TForm1 form1{report_, line, [this]() -> TForm2& { return Form2(); }, clock, beeper};
};

}  // namespace app
