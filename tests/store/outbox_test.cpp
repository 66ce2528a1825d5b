// The outbox on its own: where it is, how it writes, and what the uploader reads back.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdlib>

#include "bench_samples.h"
#include "core/error.h"
#include "core/reading.h"
#include "store/outbox.h"
#include "store/outbox_reader.h"
#include "support/temp_folder.h"

namespace store_testing {
namespace {

using store::Outbox;
using store::OutboxReader;

class OutboxTest : public testing::Test {
protected:
    testing_support::TempFolder folder_{"recorder_outbox"};
    std::string path_ = folder_ / "state/record/outbox.sqlite";
};

TEST_F(OutboxTest, LivesInTheStateFolderOfTheJournals) {
    const char* before = std::getenv("XDG_STATE_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    EXPECT_EQ(store::DefaultOutboxPath(), path_);
    if (before)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

// The folder is made where missing, and the file is written ahead through its log.
TEST_F(OutboxTest, WritesThroughAWriteAheadLog) {
    Outbox outbox(path_);
    outbox.StartRecord(BenchRecord("b"));
    outbox.AddSample(BenchSample(0));
    QSqlDatabase look = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "look");
    look.setDatabaseName(QString::fromStdString(path_));
    ASSERT_TRUE(look.open());
    {
        QSqlQuery mode(look);
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        EXPECT_EQ(mode.value(0).toString(), "wal");
    }
    look.close();
    look = QSqlDatabase();
    QSqlDatabase::removeDatabase("look");
}

TEST_F(OutboxTest, RefusesASampleOutsideARecord) {
    Outbox outbox(path_);
    EXPECT_THROW(outbox.AddSample(BenchSample(0)), core::Error);
    EXPECT_THROW(outbox.AddEvent(store::RecordEventKind::Stop, {}), core::Error);
}

// Seq counts from 0 in each record; value and percent are the replay's conversion with the
// record's range, none for a reading that is not a number; an event takes the next seq.
TEST_F(OutboxTest, SamplesCarryTheirSeqAndConversion) {
    Outbox outbox(path_);
    store::RecordStart start = BenchRecord("b");
    start.rangeText = "2000";
    outbox.StartRecord(start);
    const std::string readings[] = {" 012.34", "    O.L", "-1.5"};
    for (const std::string& reading : readings)
        outbox.AddSample({0, {}, reading});
    outbox.AddEvent(store::RecordEventKind::SpanEnd, {});
    const store::Batch batch = OutboxReader(path_).NextBatch(100);
    ASSERT_EQ(batch.samples.size(), 3u);
    for (std::size_t seq = 0; seq < 3; ++seq) {
        const store::Parameters& row = batch.samples[seq];
        EXPECT_EQ(row[1], std::to_string(seq));
        const auto converted = core::ConvertNumericReading(readings[seq] + "\n", "2000", '.');
        ASSERT_EQ(row[6].has_value(), converted.has_value()) << readings[seq];
        ASSERT_EQ(row[5].has_value(), converted.has_value());
        if (!converted) continue;
        EXPECT_DOUBLE_EQ(std::stod(*row[6]), converted->Percent());
        EXPECT_DOUBLE_EQ(std::stod(*row[5]), converted->Percent() * 2000.0 / 100.0);
    }
    ASSERT_EQ(batch.events.size(), 1u);
    EXPECT_EQ(batch.events[0][1], "3");
    EXPECT_EQ(batch.events[0][2], "span_end");
}

// Only the rows of a batch leave the outbox when it is marked sent.
TEST_F(OutboxTest, MarkingRemovesOnlyTheBatch) {
    Outbox outbox(path_);
    outbox.StartRecord(BenchRecord("b"));
    for (int seq = 0; seq < 10; ++seq)
        outbox.AddSample(BenchSample(seq));
    OutboxReader reader(path_);
    const store::Batch first = reader.NextBatch(4);
    EXPECT_EQ(first.Size(), 5u);
    reader.MarkSent(first);
    EXPECT_EQ(reader.UnsentCount(), 6u);
    const store::Batch second = reader.NextBatch(100);
    EXPECT_TRUE(second.records.empty());
    ASSERT_EQ(second.samples.size(), 6u);
    EXPECT_EQ(second.samples[0][1], "4");
}

}  // namespace
}  // namespace store_testing
