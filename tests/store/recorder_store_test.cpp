// The recorder without a window sending to a real store: the store's rows are the data file's
// samples one for one, with the record's row and its events; the server away in the middle of
// the record loses nothing and stores nothing twice; a signal's end sends what is left first;
// --store-status tells what the store holds.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <csignal>

#include "app/store_link.h"
#include "recorder_run.h"
#include "store_fixture.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/patience.h"

namespace store_testing {
namespace {

using RecorderStoreTest = StoreTest;

const std::string kNotes = "X axsis:10^-3 sec.\r\nSample&Condition\r\n";

// The data file's header: the text before the record's first sample line, without its CR LF.
std::string FileHeader(const std::string& path) {
    const std::string text = testing_support::ReadBytes(path);
    return text.substr(0, text.find("@\r\n") + 1);
}

struct EndCase {
    const char* name;
    int signal;
};

class SignalEndTest : public RecorderStoreTest, public testing::WithParamInterface<EndCase> {};

// The server is away when the signal comes and back while the program sends what is left, so
// that the record's last samples and its stop reach the store only through the end's sending.
TEST_P(SignalEndTest, TheStoreHoldsTheDataFilesSamplesTheRecordAndItsStop) {
    RecorderRun run("bench-7");
    run.Start(server_.Url());
    ASSERT_TRUE(Eventually([&] { return StoredCount(server_.Url(), "bench-7") >= 3; }));
    server_.Stop();
    ASSERT_TRUE(run.AwaitJournalSamples(run.JournalSamples() + 3));
    run.Signal(GetParam().signal);
    // The progress line told as the record ends, before the sending of what is left.
    ASSERT_TRUE(Eventually([&] { return run.Told().contains(QStringLiteral("ストア: 未送信")); }))
        << run.Told().toStdString();
    server_.Start();
    ASSERT_EQ(run.Wait(), 0) << run.Told().toStdString();

    const store::Rows file = FileSamples(run.DataFile());
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(StoreSamples(server_.Url(), "bench-7"), file);
    EXPECT_EQ(StoredEvents(server_.Url(), "bench-7"), std::vector<std::string>{"stop"});
    const store::Rows record =
        Query(server_.Url(),
              "SELECT span_s, range_mv, overwrite, notes, header FROM record WHERE bench = $1",
              {"bench-7"});
    EXPECT_EQ(record, (store::Rows{{"1800", "100", "t", kNotes, FileHeader(run.DataFile())}}));
    EXPECT_EQ(Unsent(run.OutboxPath()), 0u);
    EXPECT_TRUE(run.Told().endsWith(QStringLiteral("ストア: 送信済み\n")))
        << run.Told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SignalEndTest,
                         testing::Values(EndCase{"Interrupt", SIGINT},
                                         EndCase{"Terminate", SIGTERM}),
                         testing_support::CaseName());

TEST_F(RecorderStoreTest, AServerAwayInTheRecordLosesNothingAndStoresNothingTwice) {
    RecorderRun run("bench-3");
    run.Start(server_.Url());
    ASSERT_TRUE(Eventually([&] { return StoredCount(server_.Url(), "bench-3") >= 3; }));
    server_.Stop();
    ASSERT_TRUE(run.AwaitJournalSamples(run.JournalSamples() + 6));
    server_.Start();
    const auto taken = static_cast<std::int64_t>(run.JournalSamples());
    ASSERT_TRUE(Eventually([&] { return StoredCount(server_.Url(), "bench-3") >= taken; }));
    ASSERT_EQ(run.End(SIGTERM), 0);

    EXPECT_EQ(StoreSamples(server_.Url(), "bench-3"), FileSamples(run.DataFile()));
    const QString told = run.Told();
    EXPECT_EQ(told.count(app::StoreLostText()), 1) << told.toStdString();
    EXPECT_EQ(told.count(app::StoreBackText()), 1) << told.toStdString();
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome StoreStatus(const std::string& url) {
    QProcess program;
    program.start(QStringLiteral(RECORDER_PROGRAM_PATH),
                  {QStringLiteral("--store-status"), QString::fromStdString(url)});
    EXPECT_TRUE(program.waitForFinished(testing_support::kPatienceMs));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}

TEST_F(RecorderStoreTest, StoreStatusTellsEachBenchsLastSampleAndCountOrThatTheServerIsAway) {
    RecorderRun run("bench-12");
    run.Start(server_.Url());
    ASSERT_TRUE(run.AwaitJournalSamples(3));
    ASSERT_EQ(run.End(SIGTERM), 0);
    const std::size_t samples = FileSamples(run.DataFile()).size();
    const qint64 lastMs = std::stoll(
        Query(server_.Url(),
              "SELECT (extract(epoch FROM max(taken_at)) * 1000)::bigint FROM sample")[0][0]);
    const std::string last = QDateTime::fromMSecsSinceEpoch(lastMs)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 .toStdString();

    const Outcome told = StoreStatus(server_.Url());
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(told.out, "bench-12  " + last + "  " + std::to_string(samples) + "\n");

    server_.Stop();
    const Outcome away = StoreStatus(server_.Url());
    EXPECT_EQ(away.status, 1);
    EXPECT_NE(away.err.find("ストアに接続できません"), std::string::npos) << away.err;
}

}  // namespace
}  // namespace store_testing
