#pragma once
// The program's ways of running besides its window, each giving the exit status.

#include "app/command_line.h"

namespace app {

// The exit status of a bad option or value.
inline constexpr int kUsageStatus = 2;

// Records without a window (see HeadlessRecording), on Qt's offscreen platform: no display is
// needed. The output is held for the whole run (see core::DataFileClaim). 0 once saved; 1 when
// the output cannot be written or another run holds it, when the port cannot be opened at the
// start, or when the last save fails. Qt's own messages are told only when verbose.
int RunHeadless(int& argc, char** argv, const HeadlessSettings& settings);

// Loads the data file and writes it as CSV. 0 when written; 1 with the message of the load or
// the write that failed; 2, writing nothing, when the CSV file named is the data file itself.
int RunCsvExport(const CsvExportFiles& files);

// Prints, per bench, the last sample time and the number of samples the store at url holds:
// 0; 1 with the message when the server cannot be reached or does not answer in time.
int RunStoreStatus(const QString& url);

// The usage error, and where the usage is told.
void ReportUsageError(const UsageError& error);

}  // namespace app
