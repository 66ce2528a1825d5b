#pragma once
// The record log as a CSV file (RFC 4180, UTF-8, CR LF line ends): one row for every sample
// line, in the order of the log, with the record it is in, its elapsed seconds, its time of
// day, its reading as logged and that reading as a percent of its record's range.

#include <string>
#include <string_view>

#include "core/record_log.h"

namespace core {

// The whole CSV of a log's text, in memory, the header row
// "record,start,elapsed_s,time_of_day,reading,percent" first. The text is taken in lines split
// at CR LF, a lone CR and a lone LF alike, so that the log as it is kept and the log loaded
// from its saved file give the same CSV. Records are found as the replay finds them; the
// percent is the replay's (ConvertReading), with decimalSeparator that of the ranges. Cells
// that cannot be told are empty: those of a record outside one, the times of a header that
// cannot be read, the percent of a reading that is not a number or of a range that is not.
std::string RecordLogCsv(std::string_view logText, char decimalSeparator);

// Writes the CSV of the log to the file as a save writes the log (see core::WriteDataFile),
// raising the same errors. The rows are written as they are made, a few hundred kilobytes at
// a time, so that the export takes little memory beside the log's own whatever its size.
void ExportCsv(const RecordLog& log, const std::string& path, char decimalSeparator);

}  // namespace core
