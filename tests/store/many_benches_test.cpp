// Many benches into one store at once: every bench's rows are all there.
#include "store_fixture.h"

namespace store_testing {
namespace {

constexpr int kBenches = 50;
constexpr int kSamples = 120;

using ManyBenchesTest = StoreTest;

TEST_F(ManyBenchesTest, FiftyBenchesAllRowsPresent) {
    std::vector<std::unique_ptr<testing_support::ChildProcess>> benches;
    for (int b = 0; b < kBenches; ++b) {
        const std::string name = "bench-" + std::to_string(b);
        benches.push_back(
            LaunchBench(folder_ / (name + ".sqlite"), server_.Url(), name, kSamples, 60000, 2));
    }
    for (auto& bench : benches)
        EXPECT_EQ(bench->WaitForExit(), 0);
    const store::Rows written = WrittenSamples(kSamples);
    for (int b = 0; b < kBenches; ++b)
        EXPECT_EQ(StoredSamples(server_.Url(), "bench-" + std::to_string(b)), written) << b;
}

}  // namespace
}  // namespace store_testing
