#include "store/store_schema.h"

#include <array>

namespace store {
namespace {

// Any number the lab's other users of the database leave alone: the schema's lock.
constexpr const char* kTakeLock = "SELECT pg_advisory_xact_lock(7320221)";

constexpr std::array kCreate = {
    "CREATE TABLE IF NOT EXISTS store_schema(version integer PRIMARY KEY, "
    "applied_at timestamptz NOT NULL DEFAULT now())",
    "CREATE TABLE IF NOT EXISTS bench(name text PRIMARY KEY, host text, first_seen timestamptz)",
    "CREATE TABLE IF NOT EXISTS record(id uuid PRIMARY KEY, bench text REFERENCES bench, "
    "started_at timestamptz, span_s integer, range_mv double precision, overwrite boolean, "
    "notes text, header text)",
    "CREATE TABLE IF NOT EXISTS sample(record uuid REFERENCES record, seq bigint, "
    "elapsed_ms bigint, taken_at timestamptz, reading text, value double precision, "
    "percent double precision, PRIMARY KEY (record, seq))",
    // A pause and a resume between the same two samples share their seq: the time tells
    // them apart.
    "CREATE TABLE IF NOT EXISTS record_event(record uuid REFERENCES record, seq bigint, "
    "kind text, at timestamptz, PRIMARY KEY (record, seq, kind, at))",
    // For the queries by time and by bench that the lab's plots make.
    "CREATE INDEX IF NOT EXISTS sample_taken_at ON sample(taken_at)",
    "CREATE INDEX IF NOT EXISTS record_bench ON record(bench)",
};

// Whether this version's tables are there. Asked first without any lock: creating an index
// that exists still locks its table against the other benches' inserts.
bool SchemaPresent(PgConnection& connection, Deadline deadline) {
    if (connection.Exec("SELECT to_regclass('store_schema') IS NULL", deadline).at(0).at(0) == "t")
        return false;
    return !connection
                .Exec("SELECT 1 FROM store_schema WHERE version >= $1",
                      {std::to_string(kSchemaVersion)}, deadline)
                .empty();
}

}  // namespace

void EnsureSchema(PgConnection& connection, Deadline deadline) {
    if (SchemaPresent(connection, deadline)) return;
    connection.Exec("BEGIN", deadline);
    connection.Exec(kTakeLock, deadline);
    // Another bench may have made them while this one waited for the lock.
    if (SchemaPresent(connection, deadline)) {
        connection.Exec("COMMIT", deadline);
        return;
    }
    // "already exists, skipping" for every table but the first time: not worth a word.
    connection.Exec("SET LOCAL client_min_messages = warning", deadline);
    for (const char* statement : kCreate)
        connection.Exec(statement, deadline);
    connection.Exec("INSERT INTO store_schema(version) VALUES ($1) ON CONFLICT DO NOTHING",
                    {std::to_string(kSchemaVersion)}, deadline);
    connection.Exec("COMMIT", deadline);
}

}  // namespace store
