#pragma once
// The program as its entry runs it: the two windows, the crash journal of the record log, and
// the signals that end it cleanly. Start shows the main window and offers a record that an
// earlier run left unsaved.

#include "app/crash_journal.h"
#include "app/program_windows.h"
#include "app/termination_signals.h"
#include "core/journal_folder.h"

namespace app {

struct Program {
    void Start() {
        windows.form1.show();
        journal.OfferRestore(&windows.form1);
    }

    ProgramWindows windows;
    // After the windows, so that it stops following the log before the log goes.
    CrashJournal journal{windows.form1.DataStock, core::JournalFolder()};
    TerminationSignals termination;
};

}  // namespace app
