#pragma once
// The outbox writer: the record's starts, samples and events are handed to it in the tick and
// written by a thread of its own, which owns the outbox's SQLite connection (Qt SQL's rule: the
// thread that made a connection uses it). The tick only queues the item under a mutex; the
// thread writes each as it comes, in order, and whatever queued up while it was writing goes in
// one transaction.
//
// A program killed (SIGKILL, a crash) loses what was queued and not yet written: normally
// nothing older than the one write in progress (a write takes some microseconds, a sample comes
// every half second at most), and while another connection holds the file's write lock, the
// samples of that wait (up to the outbox's two seconds of retries). What was written is kept as
// the outbox keeps it (store/outbox_database.h). The crash journal, by its own rule, may lose
// its last second.

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/outbox.h"

namespace store {

class OutboxWriter {
public:
    // Called on the writer's thread with the message of a failed write, once until a write
    // works again; it must not block (post to the program's thread with a queued call).
    using FailureReport = std::function<void(const std::string& message)>;
    // Called on the writer's thread after each write that worked.
    using Written = std::function<void()>;

    // Opens the outbox at path on the writer's thread; raises core::Error as Outbox does.
    OutboxWriter(const std::string& path, FailureReport failed, Written written);
    // Writes what is queued, then ends the thread.
    ~OutboxWriter();
    OutboxWriter(const OutboxWriter&) = delete;
    OutboxWriter& operator=(const OutboxWriter&) = delete;

    // Queues the item; never waits on the file. The samples and events after a start whose
    // write failed are dropped until the next start, so that they go to no other record.
    void Put(OutboxItem item);
    // Waits until everything queued before the call is written (or failed).
    void Flush();

private:
    void Run(const std::string& path, std::promise<void> opened);
    void WriteBatch(Outbox& outbox, const std::vector<OutboxItem>& batch);
    void WriteEach(Outbox& outbox, const std::vector<OutboxItem>& batch);
    // Runs one write; tells a failure once until a write works again.
    bool Try(const std::function<void()>& write);

    const FailureReport failed_;
    const Written written_;
    // The writer's thread's own: whether the last start was written, and the last write failed.
    bool recordOpen_ = false;
    bool failing_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<OutboxItem> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace store
