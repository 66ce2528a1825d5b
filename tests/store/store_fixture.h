#pragma once
// What the store tests share: a server of their own, the test bench program, and the rows
// the store holds for a bench set against the rows the bench wrote.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/pg_connection.h"
#include "support/child_process.h"
#include "support/pg_server.h"
#include "support/temp_folder.h"

namespace store_testing {

// Runs one statement on the server at url, with kPatience to answer.
store::Rows Query(const std::string& url, const std::string& sql,
                  const store::Parameters& parameters = {});

// Polls the condition until it holds; false when kPatience passed first.
bool Eventually(const std::function<bool()>& condition);

// The bench's samples in the store, by seq: seq, elapsed_ms, taken_at (epoch ms), reading,
// percent.
store::Rows StoredSamples(const std::string& url, const std::string& bench);
// What StoredSamples gives for a bench that wrote samples samples.
store::Rows WrittenSamples(int samples);
std::int64_t StoredCount(const std::string& url, const std::string& bench);
// The kinds of the bench's record events, in order.
std::vector<std::string> StoredEvents(const std::string& url, const std::string& bench);

// The records, samples and events the outbox at path still holds.
std::uint64_t Unsent(const std::string& outboxPath);

// The test bench (bench_program.cpp) writing to outboxPath and sending to url.
std::unique_ptr<testing_support::ChildProcess> LaunchBench(const std::string& outboxPath,
                                                           const std::string& url,
                                                           const std::string& bench, int samples,
                                                           int drainMs, int paceMs = 0);

class StoreTest : public ::testing::Test {
protected:
    testing_support::PgServer server_;
    testing_support::TempFolder folder_{"recorder_store"};
};

}  // namespace store_testing
