#pragma once
// The program's side of the outbox: each record start, sample and record event is written to
// the file as it happens, in the tick's own step, and never waits on the network. The
// uploader (store/uploader.h) sends it on from its own connection. One writer per program,
// used on the thread that made it.

#include <QSqlQuery>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

    const std::string& Path() const { return database_.Path(); }

private:
    void RequireRecord() const;

    OutboxDatabase database_;
    QSqlQuery insertRecord_;
    QSqlQuery insertSample_;
    QSqlQuery insertEvent_;
    std::string recordId_;
    std::string rangeText_;
    char decimalSeparator_ = '.';
    std::optional<double> rangeMv_;
    std::int64_t nextSeq_ = 0;
};

}  // namespace store
