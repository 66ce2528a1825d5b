#include "store/outbox_reader.h"

#include <QVariant>
#include <set>

#include "store/store_time.h"

namespace store {
namespace {

enum class Column { Text, Integer, Real, Boolean, Time };

std::optional<std::string> FieldText(const QVariant& value, Column column) {
    if (value.isNull()) return std::nullopt;
    switch (column) {
        case Column::Text:
            return value.toString().toStdString();
        case Column::Integer:
            return std::to_string(value.toLongLong());
        case Column::Real:
            return QString::number(value.toDouble(), 'g', 17).toStdString();
        case Column::Boolean:
            return value.toLongLong() ? "true" : "false";
        case Column::Time:
            return TimestampText(value.toLongLong());
    }
    return std::nullopt;
}

// Every row of the query, column by column as columns says, from column first on.
std::vector<Parameters> ReadRows(QSqlQuery& query, std::initializer_list<Column> columns,
                                 int first = 0) {
    std::vector<Parameters> rows;
    while (query.next()) {
        Parameters& row = rows.emplace_back();
        int index = first;
        for (const Column column : columns)
            row.push_back(FieldText(query.value(index++), column));
    }
    return rows;
}

// The outbox's number of the last row read: its first column.
std::int64_t LastNumber(QSqlQuery& query) {
    return query.last() ? query.value(0).toLongLong() : 0;
}

}  // namespace

Batch OutboxReader::NextBatch(std::size_t limit) {
    using enum Column;
    Batch batch;
    OutboxDatabase::Transaction snapshot(database_);
    QSqlQuery records = database_.Prepare(QStringLiteral(
        "SELECT bench, host, started_at, id, bench, started_at, span_s, range_mv, overwrite, "
        "notes, header FROM record ORDER BY rowid"));
    database_.Run(records);
    std::set<std::string> benches;
    for (Parameters& row : ReadRows(
             records, {Text, Text, Time, Text, Text, Time, Integer, Real, Boolean, Text, Text})) {
        if (benches.insert(row[0].value_or("")).second)
            batch.benches.emplace_back(row.begin(), row.begin() + 3);
        batch.records.emplace_back(row.begin() + 3, row.end());
    }
    QSqlQuery samples = database_.Prepare(QStringLiteral(
        "SELECT n, record, seq, elapsed_ms, taken_at, reading, value, percent FROM sample "
        "ORDER BY n LIMIT ?"));
    samples.bindValue(0, QVariant::fromValue<qint64>(static_cast<qint64>(limit)));
    database_.Run(samples);
    batch.samples = ReadRows(samples, {Text, Integer, Integer, Time, Text, Real, Real}, 1);
    batch.lastSample = LastNumber(samples);
    QSqlQuery events = database_.Prepare(
        QStringLiteral("SELECT n, record, seq, kind, at FROM record_event ORDER BY n LIMIT ?"));
    events.bindValue(0, QVariant::fromValue<qint64>(static_cast<qint64>(limit)));
    database_.Run(events);
    batch.events = ReadRows(events, {Text, Integer, Text, Time}, 1);
    batch.lastEvent = LastNumber(events);
    snapshot.Commit();
    return batch;
}

void OutboxReader::MarkSent(const Batch& batch) {
    OutboxDatabase::Transaction removal(database_);
    for (const Parameters& record : batch.records) {
        QSqlQuery remove = database_.Prepare(QStringLiteral("DELETE FROM record WHERE id = ?"));
        remove.bindValue(0, QString::fromStdString(record[0].value_or("")));
        database_.Run(remove);
    }
    QSqlQuery samples = database_.Prepare(QStringLiteral("DELETE FROM sample WHERE n <= ?"));
    samples.bindValue(0, QVariant::fromValue<qint64>(batch.lastSample));
    database_.Run(samples);
    QSqlQuery events = database_.Prepare(QStringLiteral("DELETE FROM record_event WHERE n <= ?"));
    events.bindValue(0, QVariant::fromValue<qint64>(batch.lastEvent));
    database_.Run(events);
    removal.Commit();
}

std::uint64_t OutboxReader::UnsentCount() {
    QSqlQuery count = database_.Prepare(
        QStringLiteral("SELECT (SELECT count(*) FROM record) + (SELECT count(*) FROM sample) + "
                       "(SELECT count(*) FROM record_event)"));
    database_.Run(count);
    return count.next() ? count.value(0).toULongLong() : 0;
}

void OutboxReader::Checkpoint() {
    QSqlQuery checkpoint = database_.Prepare(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    database_.Run(checkpoint);
}

}  // namespace store
