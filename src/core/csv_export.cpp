#include "core/csv_export.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/csv_field.h"
#include "core/csv_reading_memo.h"
#include "core/csv_time.h"
#include "core/data_file.h"
#include "core/error.h"
#include "core/reading.h"
#include "core/record_format.h"

namespace core {
namespace {

constexpr std::string_view kHeaderRow = "record,start,elapsed_s,time_of_day,reading,percent\r\n";
// A row takes about three times the bytes of its sample line.
constexpr std::size_t kRowBytesPerLineByte = 3;
// The rows are handed on once they fill this much: few enough writes, and a buffer that stays
// in the processor's cache.
constexpr std::size_t kPieceBytes = 256 * 1024;

// The line that starts at pos, pos moved past the break that ends it: CR LF, a lone CR or a
// lone LF.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
    const std::size_t begin = pos;
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    pos = end;
    if (pos < text.size()) pos += text.substr(pos).starts_with(RecordLog::kCrLf) ? 2 : 1;
    return text.substr(begin, end - begin);
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    out.append(text.data(), end);
}

// The cells of a row from its reading on: the reading, its percent and the line end. A
// reading that is empty or not a number, a range that is not one and a conversion that
// raises leave the percent empty.
void AppendReadingAndPercent(std::string& out, std::string_view reading,
                             std::optional<std::string_view> range, char decimalSeparator) {
    AppendCsvField(out, reading);
    out += ',';
    if (range && !reading.empty()) {
        try {
            const std::optional<ConvertedReading> converted =
                ConvertNumericReading(std::string(reading) + "\n", *range, decimalSeparator);
            if (converted) AppendNumber(out, converted->Percent());
        } catch (const Error&) {
            // The cell stays empty.
        }
    }
    out.append(RecordLog::kCrLf);
}

// What the rows of a record share, from its header; outside a record, none of it.
struct RecordColumns {
    std::string firstCells = ",,";  // "<record>,<start>,"
    std::optional<std::int32_t> startMilliseconds;
    std::optional<std::string_view> range;
};

// Makes the rows into a buffer of its own and hands them to put a piece at a time.
class CsvWriter {
public:
    CsvWriter(char decimalSeparator, const DataFilePut& put)
        : decimalSeparator_(decimalSeparator), put_(put) {
        out_.reserve(2 * kPieceBytes);
        out_.append(kHeaderRow);
    }

    void Take(std::string_view line) {
        // As in the replay, the line right after a start mark is never itself one.
        const bool mayStart = !std::exchange(afterStartMark_, false);
        if (mayStart && line == kStartMark) {
            StartRecord();
        } else if (line == kStopMark) {
            EndRecord();
        } else if (const std::optional<SampleLineParts> sample = SplitSampleLine(line)) {
            AppendRow(*sample);
        }
        std::move(above_.begin() + 1, above_.end(), above_.begin());
        above_.back() = line;
        if (out_.size() >= kPieceBytes) PutOut();
    }

    void Finish() { PutOut(); }

private:
    void StartRecord() {
        afterStartMark_ = true;
        const LoggedHeader header = ReadRecordHeader(above_);
        record_.startMilliseconds =
            header.timeOfDay ? ReadTimeOfDay(*header.timeOfDay) : std::nullopt;
        record_.firstCells.clear();
        AppendNumber(record_.firstCells, ++records_);
        record_.firstCells += ',';
        // A time of day that cannot be read is no start either.
        if (record_.startMilliseconds) AppendCsvField(record_.firstCells, *header.timeOfDay);
        record_.firstCells += ',';
        record_.range = header.rangeMillivolts;
        memo_.Clear();
    }

    void EndRecord() {
        record_ = RecordColumns{};
        memo_.Clear();
    }

    void PutOut() {
        put_(out_);
        out_.clear();
    }

    void AppendRow(const SampleLineParts& sample) {
        const CsvReadingMemo::Probe probe = memo_.Prefetch(sample.reading);
        out_.append(record_.firstCells);
        AppendSeconds(out_, sample.milliseconds);
        out_ += ',';
        if (record_.startMilliseconds && sample.milliseconds >= 0)
            AppendTimeOfDay(out_, std::int64_t{*record_.startMilliseconds} + sample.milliseconds);
        out_ += ',';
        if (const std::optional<std::string_view> kept = memo_.Find(probe)) {
            out_.append(*kept);
            return;
        }
        const std::size_t from = out_.size();
        AppendReadingAndPercent(out_, sample.reading, record_.range, decimalSeparator_);
        memo_.Keep(probe, std::string_view(out_).substr(from));
    }

    std::string out_;
    char decimalSeparator_;
    const DataFilePut& put_;
    std::array<std::string_view, 4> above_{};  // the last four lines taken, the nearest last
    bool afterStartMark_ = false;
    int records_ = 0;
    RecordColumns record_;
    CsvReadingMemo memo_;
};

void PutRecordLogCsv(std::string_view logText, char decimalSeparator, const DataFilePut& put) {
    CsvWriter writer(decimalSeparator, put);
    for (std::size_t pos = 0; pos < logText.size();)
        writer.Take(NextLine(logText, pos));
    writer.Finish();
}

}  // namespace

std::string RecordLogCsv(std::string_view logText, char decimalSeparator) {
    std::string csv;
    csv.reserve(kHeaderRow.size() + kRowBytesPerLineByte * logText.size());
    PutRecordLogCsv(logText, decimalSeparator, [&](std::string_view piece) { csv.append(piece); });
    return csv;
}

void ExportCsv(const RecordLog& log, const std::string& path, char decimalSeparator) {
    WriteDataFile(
        path, [&](const DataFilePut& put) { PutRecordLogCsv(log.Text(), decimalSeparator, put); });
}

}  // namespace core
