// Fifty recorders without a window, each on a meter of its own, into one store: every bench's
// rows are its data file's samples.

#include <gtest/gtest.h>

#include <csignal>

#include "recorder_run.h"
#include "store_fixture.h"

namespace store_testing {
namespace {

constexpr int kRecorders = 50;

using ManyRecordersTest = StoreTest;

TEST_F(ManyRecordersTest, FiftyRecordersIntoOneStoreAllRowsPresent) {
    std::vector<std::unique_ptr<RecorderRun>> runs;
    for (int r = 0; r < kRecorders; ++r) {
        runs.push_back(std::make_unique<RecorderRun>("bench-" + std::to_string(r)));
        runs.back()->Start(server_.Url());
    }
    for (auto& run : runs)
        ASSERT_TRUE(run->AwaitJournalSamples(4)) << run->Bench();
    for (auto& run : runs)
        run->Signal(SIGTERM);
    for (auto& run : runs)
        ASSERT_EQ(run->Wait(), 0) << run->Bench() << run->Told().toStdString();
    for (auto& run : runs)
        EXPECT_EQ(StoreSamples(server_.Url(), run->Bench()), FileSamples(run->DataFile()))
            << run->Bench();
}

}  // namespace
}  // namespace store_testing
