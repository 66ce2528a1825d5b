#pragma once
// The uploader: a thread of its own that sends the outbox to the server in batches and takes
// rows out of it only after the server's commit. While the server is away it tries again
// after a growing wait (store/retry_wait.h); every connect and statement has a deadline, so a
// server that accepts and never answers holds up neither this thread's end nor the program.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/store_config.h"
#include "store/upload_state.h"

namespace store {

struct UploadLimits {
    std::chrono::milliseconds connect{5000};    // to connect and create the tables
    std::chrono::milliseconds statement{5000};  // for each batch's statements together
    std::chrono::milliseconds idleCheck{250};   // between looks at an empty outbox
    std::size_t batchRows = 2000;
};

class Uploader {
public:
    // Called on the uploader's thread whenever the state changes; it must not block, and
    // must be safe to call from there (post to the window's thread with a queued call).
    using StateReport = std::function<void(const UploadState&)>;

    // Starts the thread on the outbox file at outboxPath.
    Uploader(StoreConfig config, std::string outboxPath, StateReport report,
             UploadLimits limits = {});
    // Stops the thread without waiting for the outbox to empty: what is left goes next time.
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // Rows were written: look at the outbox now rather than at the next check.
    void Wake();
    // Sends what is left, trying again every second at most, until the outbox is empty or
    // limit has passed, then stops the thread. True when everything went; what did not stays
    // in the outbox for the next start.
    bool Drain(std::chrono::milliseconds limit = std::chrono::seconds(10));

    UploadState State() const;

private:
    void Run();
    // What ends a pause early, besides the end of the thread: new rows (Wake) while the
    // outbox is empty, only the start of a drain while the server is away, so that samples
    // coming every 500 ms do not shorten the growing wait between tries.
    enum class EndedBy { NewRows, DrainOnly };
    // Sleeps for at most wait, never past the drain's deadline, and at most a second while
    // draining.
    void Pause(std::chrono::milliseconds wait, EndedBy endedBy);
    // The deadline of a step that may take up to limit: the drain's deadline when sooner.
    std::chrono::steady_clock::time_point DeadlineIn(std::chrono::milliseconds limit) const;
    bool ShouldEnd() const;
    void Report(const UploadState& state);

    const StoreConfig config_;
    const std::string outboxPath_;
    const StateReport report_;
    const UploadLimits limits_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stopping_ = false;
    std::optional<std::chrono::steady_clock::time_point> drainDeadline_;
    bool drained_ = false;
    UploadState state_;
    std::thread thread_;
};

}  // namespace store
