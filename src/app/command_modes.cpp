#include "app/command_modes.h"

#include <cstdio>
#include <cstdlib>

#include "app/error_report.h"
#include "app/headless_recording.h"
#include "app/program.h"
#include "app/qt_messages.h"
#include "app/recorder_application.h"
#include "core/csv_export.h"
#include "core/data_file.h"
#include "core/data_file_claim.h"
#include "core/error.h"
#include "core/file_names.h"
#include "core/record_log.h"
#include "session/decimal_separator.h"

namespace app {
namespace {

void PrintError(const QString& text) {
    std::fprintf(stderr, "%s\n", ReportText(text).toUtf8().constData());
}

}  // namespace

// The output is claimed before anything is made, so that a file that cannot be written or
// another run's file is told before any header or journal is written.
int RunHeadless(int& argc, char** argv, const HeadlessSettings& settings) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!settings.verbose) LeaveOutQtMessages();
    RecorderApplication application(argc, argv);
    try {
        const core::DataFileClaim claim(settings.out.toStdString());
        Program program;
        StatusOutput status(stderr);
        HeadlessRecording recording(program.windows.form1, program.windows.Form2(), settings,
                                    status);
        recording.ApplySettings();
        if (const auto trouble = recording.PortTrouble()) {
            status.Line(*trouble);
            return 1;
        }
        recording.Start();
        application.exec();
        return recording.Finish();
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
        log.LoadFromFile(files.in.toStdString());
        if (const auto zero_at = log.LoadZeroAt())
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
