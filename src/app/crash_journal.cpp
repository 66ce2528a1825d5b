#include "app/crash_journal.h"

#include <QDateTime>
#include <QMetaObject>
#include <exception>
#include <optional>

#include "app/dialogs.h"
#include "app/error_report.h"
#include "core/data_file.h"

namespace app {
namespace {

// The journal fails on its own thread; the report is shown on the window's.
void ReportFromAnyThread(ErrorReport& report, const std::string& message) {
    const QString text = QString::fromStdString(message);
    QMetaObject::invokeMethod(
        &report, [&report, text] { report.Show(text); }, Qt::QueuedConnection);
}

}  // namespace

const char* const CrashJournal::kRestoreQuestion =
    "前回保存されなかった記録があります。復元しますか?";

CrashJournal::CrashJournal(ErrorReport& report, core::RecordLog& log, const std::string& folder)
    : report_(report),
      log_(log),
      folder_(folder),
      journal_(folder,
               [&report](const std::string& message) { ReportFromAnyThread(report, message); }) {
    log_.SetObserver(&journal_);
}

CrashJournal::~CrashJournal() {
    log_.SetObserver(nullptr);
}

QString CrashJournal::RestoreQuestion(const core::LeftJournal& left) {
    const QDateTime written = QDateTime::fromSecsSinceEpoch(left.ModifiedTime());
    return QString::fromUtf8(kRestoreQuestion) + QStringLiteral("\n\n") +
           QStringLiteral("%1 に書かれた %2 ﾊﾞｲﾄの記録")
               .arg(written.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
               .arg(left.Size());
}

bool CrashJournal::OfferRestore(Dialogs& dialogs, QWidget* parent) {
    for (core::LeftJournal& left : core::LeftJournal::FindIn(folder_)) {
        const std::optional<bool> answer = dialogs.AskRestore(parent, RestoreQuestion(left));
        if (!answer) return false;
        if (*answer) {
            bool restored = false;
            RunGuarded(report_, [&] {
                Restore(std::move(left));
                restored = true;
            });
            return restored;
        }
        // One that cannot be set aside stays as it is and is offered again at the next start.
        (void)left.SetAside();
    }
    return false;
}

// A whole left journal, not a new one, follows the log from here on.
void CrashJournal::Restore(core::LeftJournal left) {
    core::JournalText read = left.Read();
    if (read.zeroAt) return RestoreCut(left, std::move(read));
    TakeUnobserved(std::move(read.text));
    journal_.Adopt(std::move(left), log_.Text());
}

// A new journal follows the cut text, so that the damaged one stays on disk as it was, set
// aside and never offered again; the report names where it now is.
void CrashJournal::RestoreCut(const core::LeftJournal& left, core::JournalText read) {
    log_.Restore(std::move(read.text));
    const std::optional<std::string> aside = left.SetAside();
    report_.Show(
        QString::fromStdString(core::CutLoadMessage(aside.value_or(left.Path()), *read.zeroAt)));
}

// The log takes the text unobserved; a text that cannot be taken leaves both as they were.
void CrashJournal::TakeUnobserved(std::string text) {
    log_.SetObserver(nullptr);
    try {
        log_.Restore(std::move(text));
    } catch (...) {
        log_.SetObserver(&journal_);
        throw;
    }
    log_.SetObserver(&journal_);
}

}  // namespace app
