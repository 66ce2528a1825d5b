#pragma once
// The program's side of the outbox: each record start, sample and record event written to the
// file, on the thread that made the outbox (the program's outbox writer, store/outbox_writer.h,
// keeps it off the tick). The uploader (store/uploader.h) sends it on from its own connection.

#include <QSqlQuery>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/outbox_database.h"
#include "store/store_time.h"

namespace store {

// A record as it starts. rangeText and decimalSeparator are the record's range as the window
// has it (millivolts), which converts the samples' readings.
struct RecordStart {
    std::string bench;
    WallTime startedAt;
    std::int32_t spanS = 0;
    std::string rangeText;
    char decimalSeparator = '.';
    bool overwrite = false;
    std::string notes;
    std::string header;
};

// A sample as the record log keeps it: its elapsed milliseconds and its reading, with the
// wall-clock time it was taken at.
struct SampleTaken {
    std::int64_t elapsedMs = 0;
    WallTime takenAt;
    std::string reading;
};

enum class RecordEventKind { SpanEnd, Stop, Pause, Resume };

struct RecordEventTaken {
    RecordEventKind kind = RecordEventKind::Stop;
    WallTime at;
};

// One write to the outbox, in the order the record told it.
using OutboxItem = std::variant<RecordStart, SampleTaken, RecordEventTaken>;

// "span_end", "stop", "pause", "resume": the kind as the store's rows name it.
std::string_view EventKindName(RecordEventKind kind);

class Outbox {
public:
    // Raises core::Error as OutboxDatabase does.
    explicit Outbox(const std::string& path);

    // Writes the record's row and makes it the one the samples and events that follow belong
    // to; gives its id (a UUID). The next sample is the record's seq 0.
    std::string StartRecord(const RecordStart& start);
    // The sample with the next seq, its value and percent converted with the record's range
    // (none where the reading does not convert). Raises core::Error when no record was
    // started or the file cannot be written.
    void AddSample(const SampleTaken& sample);
    // The event, with the seq the next sample will have.
    void AddEvent(RecordEventKind kind, WallTime at);
    // The items in one transaction, each as the calls above write it. Raises core::Error when
    // one of them or the commit fails: then none is written, and the record and its next seq
    // are as before the call.
    void Write(const std::vector<OutboxItem>& items);

    const std::string& Path() const { return database_.Path(); }

private:
    void RequireRecord() const;
    void WriteOne(const OutboxItem& item);

    // The record the samples and events belong to.
    struct OpenRecord {
        std::string id;
        std::string rangeText;
        char decimalSeparator = '.';
        std::optional<double> rangeMv;
        std::int64_t nextSeq = 0;
    };

    OutboxDatabase database_;
    QSqlQuery insertRecord_;
    QSqlQuery insertSample_;
    QSqlQuery insertEvent_;
    OpenRecord record_;
};

}  // namespace store
