// The uploader in the program: what it tells while the store goes away and comes back, and
// what `--store-status` finds afterwards.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "bench_samples.h"
#include "silent_server.h"
#include "store/outbox.h"
#include "store/store_status.h"
#include "store/uploader.h"
#include "store_fixture.h"
#include "support/patience.h"

namespace store_testing {
namespace {

using store::StoreLink;
using store::UploadState;

// The states an uploader told, from its own thread.
class StateLog {
public:
    store::Uploader::StateReport Report() {
        return [this](const UploadState& state) {
            const std::lock_guard lock(mutex_);
            states_.push_back(state);
        };
    }
    std::vector<UploadState> States() {
        const std::lock_guard lock(mutex_);
        return states_;
    }
    // How many times the link turned to link.
    int TurnsTo(StoreLink link) {
        int turns = 0;
        StoreLink before = StoreLink::NotYet;
        for (const UploadState& state : States()) {
            if (state.link == link && before != link) ++turns;
            before = state.link;
        }
        return turns;
    }
    bool Last(const std::function<bool(const UploadState&)>& condition) {
        const std::vector<UploadState> states = States();
        return !states.empty() && condition(states.back());
    }

private:
    std::mutex mutex_;
    std::vector<UploadState> states_;
};

using UploaderTest = StoreTest;

// One report when the store is lost, one when it is back, and the counts of the progress line.
TEST_F(UploaderTest, ToldOnceLostAndOnceBack) {
    const std::string path = folder_ / "outbox.sqlite";
    store::Outbox outbox(path);
    StateLog log;
    server_.Stop();
    // All written before the uploader starts: its first try counts them all as unsent.
    outbox.StartRecord(BenchRecord("b"));
    for (int seq = 0; seq < 20; ++seq)
        outbox.AddSample(BenchSample(seq));
    store::Uploader uploader({server_.Url(), "b"}, path, log.Report());
    ASSERT_TRUE(Eventually(
        [&] { return log.Last([](const UploadState& s) { return s.link == StoreLink::Lost; }); }));
    EXPECT_EQ(store::StoreProgressText(log.States().back()), "ストア: 未送信 21");
    server_.Start();
    ASSERT_TRUE(Eventually([&] {
        return log.Last([](const UploadState& s) {
            return s.link == StoreLink::Connected && s.unsent == 0 && s.sent == 21;
        });
    }));
    EXPECT_EQ(store::StoreProgressText(log.States().back()), "ストア: 送信済み");
    EXPECT_EQ(log.TurnsTo(StoreLink::Lost), 1);
    EXPECT_EQ(log.TurnsTo(StoreLink::Connected), 1);
    EXPECT_TRUE(uploader.Drain());
}

// While the server is away, the tries come 1 s, then 2 s apart, however often new samples
// wake the uploader.
TEST(UploaderRetry, NewSamplesDoNotShortenTheWaitBetweenTries) {
    testing_support::TempFolder folder("recorder_store");
    const std::string path = folder / "outbox.sqlite";
    store::Outbox outbox(path);
    outbox.StartRecord(BenchRecord("b"));
    outbox.AddSample(BenchSample(0));
    SilentServer closing;
    store::Uploader uploader({closing.Url(), "b"}, path, nullptr);
    std::vector<std::chrono::steady_clock::time_point> tries;
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
    while (tries.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        uploader.Wake();
        if (closing.CloseNext(5)) tries.push_back(std::chrono::steady_clock::now());
    }
    ASSERT_EQ(tries.size(), 3u);
    // A little less than the waits, for the clocks' grain.
    EXPECT_GE(tries[1] - tries[0], std::chrono::milliseconds(950));
    EXPECT_GE(tries[2] - tries[1], std::chrono::milliseconds(1950));
}

TEST_F(UploaderTest, StatusGivesEachBenchsLastSampleAndCount) {
    const auto program = LaunchBench(folder_ / "a.sqlite", server_.Url(), "a", 30, 20000);
    EXPECT_EQ(program->WaitForExit(), 0);
    EXPECT_EQ(LaunchBench(folder_ / "b.sqlite", server_.Url(), "b", 5, 20000)->WaitForExit(), 0);
    const auto benches = store::StoreStatus(
        server_.Url(), std::chrono::steady_clock::now() + testing_support::kPatience);
    ASSERT_EQ(benches.size(), 2u);
    EXPECT_EQ(benches[0].bench, "a");
    EXPECT_EQ(benches[0].samples, 30);
    EXPECT_EQ(benches[0].lastSampleMs, store::ToEpochMs(BenchSample(29).takenAt));
    EXPECT_EQ(benches[1].bench, "b");
    EXPECT_EQ(benches[1].samples, 5);
}

// The password of a URL without one comes from the file PGPASSFILE names.
TEST_F(UploaderTest, PasswordComesFromThePasswordFile) {
    Query(server_.Url(), "CREATE ROLE recorder LOGIN PASSWORD 'Sekr3t'");
    server_.PrependAuthRule("host all recorder 127.0.0.1/32 scram-sha-256");
    const std::string url =
        "postgresql://recorder@127.0.0.1:" + std::to_string(server_.Port()) + "/postgres";
    const auto status = [&] {
        return store::StoreStatus(url,
                                  std::chrono::steady_clock::now() + testing_support::kPatience);
    };
    const std::string passwords = folder_ / "pgpass";
    ::setenv("PGPASSFILE", passwords.c_str(), 1);
    EXPECT_THROW(status(), store::StoreError);
    std::ofstream(passwords) << "127.0.0.1:" << server_.Port() << ":*:recorder:Sekr3t\n";
    ::chmod(passwords.c_str(), 0600);
    EXPECT_NO_THROW(status());
    ::unsetenv("PGPASSFILE");
}

TEST(StoreStatus, FailsWhenTheServerCannotBeReached) {
    const auto deadline = [] {
        return std::chrono::steady_clock::now() + testing_support::kPatience;
    };
    const std::string nobody =
        "postgresql://postgres@127.0.0.1:" + std::to_string(testing_support::FreePort()) + "/x";
    EXPECT_THROW(store::StoreStatus(nobody, deadline()), store::StoreError);
    const SilentServer silent;
    EXPECT_THROW(store::StoreStatus(silent.Url(),
                                    std::chrono::steady_clock::now() + std::chrono::seconds(1)),
                 store::StoreError);
}

}  // namespace
}  // namespace store_testing
