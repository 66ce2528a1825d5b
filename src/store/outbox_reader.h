#pragma once
// The uploader's side of the outbox: the rows not yet acknowledged by the server, oldest
// first, as the parameters of the server's inserts, and their removal once the server's
// commit took them. A row leaves the outbox only then, so a program that ends anywhere before
// sends it again at its next start; the server's keys make the second send change nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/outbox_database.h"
#include "store/pg_connection.h"

namespace store {

// Rows read together, every record a sample or event refers to either among them or sent
// before. Each row holds its columns in the order of the server's table.
struct Batch {
    std::vector<Parameters> benches;  // name, host, first_seen
    std::vector<Parameters> records;  // as the server's record table
    std::vector<Parameters> samples;  // as the server's sample table
    std::vector<Parameters> events;   // as the server's record_event table
    std::int64_t lastSample = 0;      // the outbox's number of the last sample, 0 for none
    std::int64_t lastEvent = 0;

    std::size_t Size() const { return records.size() + samples.size() + events.size(); }
};

class OutboxReader {
public:
    // A connection of its own to the outbox file, for this thread.
    explicit OutboxReader(const std::string& path)
        : database_(path, OutboxDatabase::Checkpoints::Made) {}

    // Every unsent record and at most limit samples and limit events, read as one snapshot.
    // Raises core::Error when the file cannot be read.
    Batch NextBatch(std::size_t limit);
    // Removes the batch's rows: the server has them.
    void MarkSent(const Batch& batch);
    // The records, samples and events still to send.
    std::uint64_t UnsentCount();
    // Moves what the log holds into the file without holding up the writer, so that the log
    // stays small through an outage, when no mark makes SQLite do it.
    void Checkpoint();

private:
    OutboxDatabase database_;
};

}  // namespace store
