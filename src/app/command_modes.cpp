#include "app/command_modes.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/crash_journal.h"
#include "app/error_report.h"
#include "app/headless_recording.h"
#include "app/qt_messages.h"
#include "app/store_link.h"
#include "app/store_setup.h"
#include "app/termination_signals.h"
#include "core/csv_export.h"
#include "core/data_file.h"
#include "core/data_file_claim.h"
#include "core/error.h"
#include "core/file_names.h"
#include "core/journal_folder.h"
#include "core/record_log.h"
#include "session/clock.h"
#include "session/decimal_separator.h"
#include "session/port_setup.h"

namespace app {
namespace {

void PrintError(const QString& text) {
    std::fprintf(stderr, "%s\n", ReportText(text).toUtf8().constData());
}

}  // namespace

// The output is claimed before anything is made, so that a file that cannot be written or
// another run's file is told before any header or journal is written. No window is made: the
// record session runs on the core application's event loop.
int RunHeadless(int& argc, char** argv, const HeadlessSettings& settings) {
    if (!settings.verbose) LeaveOutQtMessages();
    QCoreApplication application(argc, argv);
    try {
        const core::DataFileClaim claim(settings.out.toStdString());
        SystemClock clock;
        PortSetup line;
        StatusOutput status(stderr);
        ErrorReport report;
        HeadlessRecording recording(report, line, clock, settings, status);
        // After the session, so that it stops following the log before the log goes.
        CrashJournal journal{report, recording.Session().DataStock, core::JournalFolder()};
        TerminationSignals termination;
        recording.ApplySettings();
        if (const auto trouble = recording.PortTrouble()) {
            status.Line(*trouble);
            return 1;
        }
        const std::unique_ptr<StoreLink> store =
            MakeStoreLink(report, recording.Session(), HeadlessStoreConfig(settings));
        if (store) recording.SetProgressPart([&store] { return store->ProgressText(); });
        recording.Start();
        application.exec();
        const int exitStatus = recording.Finish();
        FinishStore(store.get(), status);
        return exitStatus;
    } catch (const core::Error& e) {
        PrintError(QString::fromUtf8(e.what()));
        return 1;
    }
}

int RunCsvExport(const CsvExportFiles& files) {
    if (core::NameOneFile(files.in.toStdString(), files.out.toStdString())) {
        ReportUsageError(UsageError(QStringLiteral("CSV ファイル %1 はデータファイル %2 "
                                                   "と同じファイルです。別の名前を指定してください")
                                        .arg(files.out, files.in)
                                        .toStdString()));
        return kUsageStatus;
    }
    try {
        core::RecordLog log;
        if (const auto zero_at = log.LoadFromFile(files.in.toStdString()))
            PrintError(
                QString::fromStdString(core::CutLoadMessage(files.in.toStdString(), *zero_at)));
        core::ExportCsv(log, files.out.toStdString(), DecimalSeparator());
        return 0;
    } catch (const core::Error& e) {
        PrintError(QString::fromUtf8(e.what()));
        return 1;
    }
}

void ReportUsageError(const UsageError& error) {
    std::fprintf(stderr, "recorder: %s\n使い方は recorder --help で表示します。\n", error.what());
}

}  // namespace app
