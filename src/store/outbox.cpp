#include "store/outbox.h"

#include <QUuid>
#include <QVariant>

#include "core/error.h"
#include "core/reading.h"
#include "core/text_conversion.h"
#include "store/store_config.h"

namespace store {
namespace {

QVariant Text(const std::string& text) {
    return QString::fromStdString(text);
}

QVariant Number(std::optional<double> value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

std::optional<double> RangeMillivolts(const std::string& rangeText, char decimalSeparator) {
    try {
        return static_cast<double>(core::StrToFloat(rangeText, decimalSeparator));
    } catch (const core::Error&) {
        return std::nullopt;
    }
}

// The replay's conversion of the reading: its percent of the range, nothing where the reading
// is not a number or the range does not convert it.
std::optional<double> PercentOf(const std::string& reading, const std::string& rangeText,
                                char decimalSeparator) {
    if (reading.empty()) return std::nullopt;
    try {
        const auto converted =
            core::ConvertNumericReading(reading + "\n", rangeText, decimalSeparator);
        if (converted) return converted->Percent();
    } catch (const core::Error&) {
        // Not converted: the sample keeps its reading alone.
    }
    return std::nullopt;
}

}  // namespace

std::string_view EventKindName(RecordEventKind kind) {
    switch (kind) {
        case RecordEventKind::SpanEnd:
            return "span_end";
        case RecordEventKind::Stop:
            return "stop";
        case RecordEventKind::Pause:
            return "pause";
        case RecordEventKind::Resume:
            return "resume";
    }
    return "";
}

Outbox::Outbox(const std::string& path)
    : database_(path, OutboxDatabase::Checkpoints::LeftToOthers),
      insertRecord_(database_.Prepare(QStringLiteral(
          "INSERT INTO record(id, bench, host, started_at, span_s, range_mv, overwrite, notes, "
          "header) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
      insertSample_(database_.Prepare(
          QStringLiteral("INSERT INTO sample(record, seq, elapsed_ms, taken_at, reading, value, "
                         "percent) VALUES (?, ?, ?, ?, ?, ?, ?)"))),
      insertEvent_(database_.Prepare(
          QStringLiteral("INSERT INTO record_event(record, seq, kind, at) VALUES (?, ?, ?, ?)"))) {}

std::string Outbox::StartRecord(const RecordStart& start) {
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::optional<double> rangeMv = RangeMillivolts(start.rangeText, start.decimalSeparator);
    const QVariant values[] = {Text(id),
                               Text(start.bench),
                               Text(HostName()),
                               QVariant::fromValue<qint64>(ToEpochMs(start.startedAt)),
                               start.spanS,
                               Number(rangeMv),
                               start.overwrite ? 1 : 0,
                               Text(start.notes),
                               Text(start.header)};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        insertRecord_.bindValue(i, values[i]);
    database_.Run(insertRecord_);
    record_ = {id, start.rangeText, start.decimalSeparator, rangeMv, 0};
    return id;
}

void Outbox::RequireRecord() const {
    if (record_.id.empty()) throw core::Error("ストアに送る記録が始まっていません");
}

void Outbox::AddSample(const SampleTaken& sample) {
    RequireRecord();
    const std::optional<double> percent =
        PercentOf(sample.reading, record_.rangeText, record_.decimalSeparator);
    std::optional<double> value;
    if (percent && record_.rangeMv) value = *percent * *record_.rangeMv / 100.0;
    insertSample_.bindValue(0, Text(record_.id));
    insertSample_.bindValue(1, QVariant::fromValue<qint64>(record_.nextSeq));
    insertSample_.bindValue(2, QVariant::fromValue<qint64>(sample.elapsedMs));
    insertSample_.bindValue(3, QVariant::fromValue<qint64>(ToEpochMs(sample.takenAt)));
    insertSample_.bindValue(4, Text(sample.reading));
    insertSample_.bindValue(5, Number(value));
    insertSample_.bindValue(6, Number(percent));
    database_.Run(insertSample_);
    ++record_.nextSeq;
}

void Outbox::AddEvent(RecordEventKind kind, WallTime at) {
    RequireRecord();
    insertEvent_.bindValue(0, Text(record_.id));
    insertEvent_.bindValue(1, QVariant::fromValue<qint64>(record_.nextSeq));
    insertEvent_.bindValue(2, QString::fromLatin1(EventKindName(kind).data()));
    insertEvent_.bindValue(3, QVariant::fromValue<qint64>(ToEpochMs(at)));
    database_.Run(insertEvent_);
}

void Outbox::WriteOne(const OutboxItem& item) {
    if (const auto* start = std::get_if<RecordStart>(&item))
        StartRecord(*start);
    else if (const auto* sample = std::get_if<SampleTaken>(&item))
        AddSample(*sample);
    else
        AddEvent(std::get<RecordEventTaken>(item).kind, std::get<RecordEventTaken>(item).at);
}

void Outbox::Write(const std::vector<OutboxItem>& items) {
    const OpenRecord before = record_;
    try {
        OutboxDatabase::Transaction transaction(database_);
        for (const OutboxItem& item : items)
            WriteOne(item);
        transaction.Commit();
    } catch (const core::Error&) {
        record_ = before;
        throw;
    }
}

}  // namespace store
