// The store through every kind of outage: whatever happened, once the bench has drained, the
// store holds each sample it wrote exactly once, with nothing missing, and its outbox is empty.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>

#include "silent_server.h"
#include "store/pg_connection.h"
#include "store/store_schema.h"
#include "store_fixture.h"
#include "support/patience.h"

namespace store_testing {
namespace {

using testing_support::ChildProcess;
using testing_support::PgServer;

constexpr int kDrainMs = 60000;

// What one outage does to the server while the bench writes samples samples.
struct Outage {
    const char* name;
    int samples;
    void (*play)(PgServer& server, const std::string& outbox, const std::string& bench,
                 int samples);
};

void PrintTo(const Outage& outage, std::ostream* out) {
    *out << outage.name;
}

// The bench says "written" (unless it did already), then "drained", and ends.
void ExpectDrained(ChildProcess& bench) {
    std::optional<std::string> line = bench.ReadLine();
    if (line == "written") line = bench.ReadLine();
    EXPECT_EQ(line, "drained");
    EXPECT_EQ(bench.WaitForExit(), 0);
}

void StoppedBeforeTheRecord(PgServer& server, const std::string& outbox, const std::string& bench,
                            int samples) {
    server.Stop();
    const auto program = LaunchBench(outbox, server.Url(), bench, samples, kDrainMs);
    ASSERT_EQ(program->ReadLine(), "written");
    server.Start();
    ExpectDrained(*program);
}

void StoppedDuringTheRecord(PgServer& server, const std::string& outbox, const std::string& bench,
                            int samples) {
    const auto program = LaunchBench(outbox, server.Url(), bench, samples, kDrainMs, 10);
    ASSERT_TRUE(Eventually([&] { return StoredCount(server.Url(), bench) > 0; }));
    server.Stop();
    ASSERT_EQ(program->ReadLine(), "written");
    server.Start();
    ExpectDrained(*program);
}

// The bench's commit waits on a lock the test holds (a deferred trigger takes it at commit),
// and the server goes down while it waits: the inserts were made, the commit never was.
void CrashedBetweenInsertAndCommit(PgServer& server, const std::string& outbox,
                                   const std::string& bench, int samples) {
    const std::string url = server.Url();
    {
        const store::Deadline deadline =
            std::chrono::steady_clock::now() + testing_support::kPatience;
        store::PgConnection setup(url, deadline);
        store::EnsureSchema(setup, deadline);
        setup.Exec(
            "CREATE FUNCTION hold_commit() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN PERFORM pg_advisory_xact_lock(99); RETURN NULL; END$$",
            deadline);
        setup.Exec(
            "CREATE CONSTRAINT TRIGGER hold_commit AFTER INSERT ON sample "
            "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION hold_commit()",
            deadline);
    }
    auto holder = std::make_unique<store::PgConnection>(
        url, std::chrono::steady_clock::now() + testing_support::kPatience);
    holder->Exec("SELECT pg_advisory_lock(99)",
                 std::chrono::steady_clock::now() + testing_support::kPatience);
    const auto program = LaunchBench(outbox, url, bench, samples, kDrainMs);
    ASSERT_TRUE(Eventually([&] {
        return Query(url,
                     "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                     "NOT granted")[0][0] != "0";
    }));
    EXPECT_EQ(StoredCount(url, bench), 0);
    server.Crash();
    holder.reset();
    server.Start();
    ASSERT_EQ(program->ReadLine(), "written");
    ExpectDrained(*program);
}

// The bench dies after the server's commit and before its outbox heard: the test holds the
// outbox's write lock, so the mark cannot be made. Its next start sends the rows again.
void KilledBetweenCommitAndMark(PgServer& server, const std::string& outbox,
                                const std::string& bench, int samples) {
    server.Stop();
    const auto program = LaunchBench(outbox, server.Url(), bench, samples, kDrainMs);
    ASSERT_EQ(program->ReadLine(), "written");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lock");
        lock.setDatabaseName(QString::fromStdString(outbox));
        ASSERT_TRUE(lock.open());
        QSqlQuery take(lock);
        ASSERT_TRUE(take.exec(QStringLiteral("BEGIN IMMEDIATE")));
        server.Start();
        ASSERT_TRUE(Eventually([&] { return StoredCount(server.Url(), bench) == samples; }));
        program->Signal(SIGKILL);
        EXPECT_EQ(program->WaitForExit(), -1);
        EXPECT_EQ(Unsent(outbox), static_cast<std::uint64_t>(samples + 4));
        ASSERT_TRUE(take.exec(QStringLiteral("ROLLBACK")));
        take = QSqlQuery();
        lock.close();
    }
    QSqlDatabase::removeDatabase("lock");
    ExpectDrained(*LaunchBench(outbox, server.Url(), bench, 0, kDrainMs));
}

// The bench gives up its drain in time, its rows kept, and sends them to a real server later.
void ServerThatNeverAnswers(PgServer& server, const std::string& outbox, const std::string& bench,
                            int samples) {
    const SilentServer silent;
    const auto program = LaunchBench(outbox, silent.Url(), bench, samples, 3000);
    ASSERT_EQ(program->ReadLine(), "written");
    EXPECT_EQ(program->ReadLine(), "left " + std::to_string(samples + 4));
    EXPECT_EQ(program->WaitForExit(), 3);
    ExpectDrained(*LaunchBench(outbox, server.Url(), bench, 0, kDrainMs));
}

const Outage kOutages[] = {
    {"StoppedBeforeTheRecord", 200, StoppedBeforeTheRecord},
    {"StoppedDuringTheRecord", 600, StoppedDuringTheRecord},
    {"CrashedBetweenInsertAndCommit", 200, CrashedBetweenInsertAndCommit},
    {"StoppedForALongStretch", 6000, StoppedBeforeTheRecord},
    {"KilledBetweenCommitAndMark", 300, KilledBetweenCommitAndMark},
    {"ServerThatNeverAnswers", 100, ServerThatNeverAnswers},
};

class OutageTest : public StoreTest, public testing::WithParamInterface<Outage> {};

TEST_P(OutageTest, StoreHoldsEverySampleOnce) {
    const Outage& outage = GetParam();
    const std::string outbox = folder_ / "outbox.sqlite";
    const std::string bench = outage.name;
    outage.play(server_, outbox, bench, outage.samples);
    if (HasFatalFailure()) return;
    EXPECT_EQ(StoredSamples(server_.Url(), bench), WrittenSamples(outage.samples));
    EXPECT_EQ(StoredEvents(server_.Url(), bench),
              (std::vector<std::string>{"pause", "resume", "stop"}));
    EXPECT_EQ(Unsent(outbox), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outages, OutageTest, testing::ValuesIn(kOutages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace store_testing
