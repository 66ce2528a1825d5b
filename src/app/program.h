#pragma once
// The program as its entry runs it: the two windows, the crash journal of the record log, the
// lab's store when the settings file names one, and the signals that end it cleanly, all
// reporting to the report the entry owns, on the clock, the beeper and the dialogs it hands in.
// Start shows the main window and offers a record that an earlier run left unsaved, drawn on
// the chart once restored; End sends what the store has not had yet.

#include "app/crash_journal.h"
#include "app/dialogs.h"
#include "app/program_windows.h"
#include "app/store_link.h"
#include "app/store_setup.h"
#include "app/termination_signals.h"
#include "core/journal_folder.h"

namespace app {

// Offers the record an earlier run left, through the dialogs, and shows the one restored on the
// chart.
inline void RestoreLeftRecord(ErrorReport& report, Dialogs& dialogs, CrashJournal& journal,
                              TForm1& form1) {
    if (journal.OfferRestore(dialogs, &form1))
        RunGuarded(report, [&form1] { form1.Session().ShowRestoredRecord(); });
}

struct Program {
    Program(ErrorReport& report, Clock& clock, Beeper& beeper, Dialogs& dialogs)
        : report(report), dialogs(dialogs), windows(report, clock, beeper, dialogs) {}

    void Start() {
        windows.form1.show();
        RestoreLeftRecord(report, dialogs, journal, windows.form1);
    }

    // After the message loop: at most 10 s, and what is left goes at the next start.
    void End() {
        if (store) store->Drain();
    }

    ErrorReport& report;
    Dialogs& dialogs;
    ProgramWindows windows;
    // After the windows, so that it stops following the log before the log goes.
    CrashJournal journal{report, windows.form1.Session().DataStock, core::JournalFolder()};
    std::unique_ptr<StoreLink> store = WindowStoreLink(report, windows.form1.Session());
    TerminationSignals termination;
};

}  // namespace app
