#pragma once
// The crash journal of the main window's record log, as the program keeps it: it follows the
// log from the start, tells the error report once when it cannot be written, and at start-up
// offers the record that a program which ended without saving left behind.

#include <QString>
#include <string>

#include "core/journal.h"
#include "core/journal_folder.h"
#include "core/record_log.h"

class QWidget;

namespace app {

class Dialogs;
class ErrorReport;

class CrashJournal {
public:
    // The question asked at start-up when a left journal is found.
    static const char* const kRestoreQuestion;

    CrashJournal(ErrorReport& report, core::RecordLog& log, const std::string& folder);
    // Stops following the log; unsaved entries stay on disk for the next start.
    ~CrashJournal();
    CrashJournal(const CrashJournal&) = delete;
    CrashJournal& operator=(const CrashJournal&) = delete;

    // The question about one left journal: kRestoreQuestion, then when the journal was last
    // written and its size, which tell several apart.
    static QString RestoreQuestion(const core::LeftJournal& left);

    // Asks about each left journal, newest first, until one is restored, and tells whether one
    // was; a journal not restored is set aside, and a question left unanswered keeps it and
    // the rest. A journal that cannot be read is kept, reported, and the log stays empty. One
    // cut at a zero byte is reported as a load that stopped there is, and set aside whole,
    // while the log takes its text before that byte under a journal of its own. The questions
    // go to the dialogs given, over the parent; a record without a window never asks.
    bool OfferRestore(Dialogs& dialogs, QWidget* parent);

    core::Journal& Journal() { return journal_; }

private:
    void Restore(core::LeftJournal left);
    void RestoreCut(const core::LeftJournal& left, core::JournalText read);
    void TakeUnobserved(std::string text);

    ErrorReport& report_;
    core::RecordLog& log_;
    std::string folder_;
    core::Journal journal_;
};

}  // namespace app
