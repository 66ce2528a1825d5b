#include "app/crash_journal.h"

#include <QMessageBox>
#include <QMetaObject>
#include <exception>

#include "app/error_report.h"

namespace app {
namespace {

// The journal fails on its own thread; the report is shown on the window's.
void ReportFromAnyThread(const std::string& message) {
    ErrorReport& report = ErrorReport::Instance();
    const QString text = QString::fromStdString(message);
    QMetaObject::invokeMethod(
        &report, [&report, text] { report.Show(text); }, Qt::QueuedConnection);
}

bool AskWithMessageBox(QWidget* parent) {
    return QMessageBox::question(
               parent, QStringLiteral("record"), QString::fromUtf8(CrashJournal::kRestoreQuestion),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace

const char* const CrashJournal::kRestoreQuestion =
    "前回保存されなかった記録があります。復元しますか?";

CrashJournal::CrashJournal(core::RecordLog& log, const std::string& folder)
    : AskRestore(AskWithMessageBox),
      log_(log),
      folder_(folder),
      journal_(folder, ReportFromAnyThread) {
    log_.SetObserver(&journal_);
}

CrashJournal::~CrashJournal() {
    log_.SetObserver(nullptr);
}

void CrashJournal::OfferRestore(QWidget* parent) {
    for (core::LeftJournal& left : core::LeftJournal::FindIn(folder_)) {
        if (AskRestore(parent)) {
            RunGuarded([&] { Restore(std::move(left)); });
            return;
        }
        // One that cannot be set aside stays as it is and is offered again at the next start.
        (void)left.SetAside();
    }
}

// The log takes the text unobserved, so that the left journal, not a new one, follows it from
// here on; a text that cannot be read or taken leaves both as they were.
void CrashJournal::Restore(core::LeftJournal left) {
    std::string text = left.Read();
    log_.SetObserver(nullptr);
    try {
        log_.Restore(std::move(text));
    } catch (...) {
        log_.SetObserver(&journal_);
        throw;
    }
    journal_.Adopt(std::move(left), log_.Text());
    log_.SetObserver(&journal_);
}

}  // namespace app
