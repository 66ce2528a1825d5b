#include "store/batch_upload.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace store {
namespace {

// Rows per statement: well inside the server's 65535 parameters of one statement.
constexpr std::size_t kRowsPerInsert = 1000;

struct Table {
    std::string_view name;
    std::string_view columns;
    // Each column's type, so that a text parameter becomes what the column holds.
    std::vector<std::string_view> types;
};

const Table kBench{"bench", "name, host, first_seen", {"text", "text", "timestamptz"}};
const Table kRecord{
    "record",
    "id, bench, started_at, span_s, range_mv, overwrite, notes, header",
    {"uuid", "text", "timestamptz", "integer", "double precision", "boolean", "text", "text"}};
const Table kSample{
    "sample",
    "record, seq, elapsed_ms, taken_at, reading, value, percent",
    {"uuid", "bigint", "bigint", "timestamptz", "text", "double precision", "double precision"}};
const Table kEvent{
    "record_event", "record, seq, kind, at", {"uuid", "bigint", "text", "timestamptz"}};

// INSERT INTO <table>(<columns>) VALUES ($1::type, ...), (...) ON CONFLICT DO NOTHING
std::string InsertText(const Table& table, std::size_t rows) {
    std::string sql =
        "INSERT INTO " + std::string(table.name) + "(" + std::string(table.columns) + ") VALUES ";
    std::size_t parameter = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r ? ",(" : "(";
        bool first = true;
        for (const std::string_view type : table.types) {
            sql += first ? "$" : ",$";
            sql += std::to_string(++parameter) + "::" + std::string(type);
            first = false;
        }
        sql += ")";
    }
    return sql + " ON CONFLICT DO NOTHING";
}

void InsertRows(PgConnection& connection, const Table& table, const std::vector<Parameters>& rows,
                Deadline deadline) {
    for (std::size_t begin = 0; begin < rows.size(); begin += kRowsPerInsert) {
        const std::size_t end = std::min(rows.size(), begin + kRowsPerInsert);
        Parameters parameters;
        parameters.reserve((end - begin) * table.types.size());
        for (std::size_t r = begin; r < end; ++r)
            parameters.insert(parameters.end(), rows[r].begin(), rows[r].end());
        connection.Exec(InsertText(table, end - begin), parameters, deadline);
    }
}

}  // namespace

void SendBatch(PgConnection& connection, const Batch& batch, Deadline deadline) {
    connection.Exec("BEGIN", deadline);
    InsertRows(connection, kBench, batch.benches, deadline);
    InsertRows(connection, kRecord, batch.records, deadline);
    InsertRows(connection, kSample, batch.samples, deadline);
    InsertRows(connection, kEvent, batch.events, deadline);
    connection.Exec("COMMIT", deadline);
}

}  // namespace store
