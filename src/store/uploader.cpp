#include "store/uploader.h"

#include <memory>

#include "store/batch_upload.h"
#include "store/outbox_reader.h"
#include "store/pg_connection.h"
#include "store/retry_wait.h"
#include "store/store_schema.h"

namespace store {

using Clock = std::chrono::steady_clock;

namespace {

void CheckpointOutbox(OutboxReader& reader) {
    try {
        reader.Checkpoint();
    } catch (const core::Error&) {
        // Left for the next try: the log grows meanwhile, nothing is lost.
    }
}

}  // namespace

Uploader::Uploader(StoreConfig config, std::string outboxPath, StateReport report,
                   UploadLimits limits)
    : config_(std::move(config)),
      outboxPath_(std::move(outboxPath)),
      report_(std::move(report)),
      limits_(limits),
      thread_([this] { Run(); }) {}

Uploader::~Uploader() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Uploader::Wake() {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool Uploader::Drain(std::chrono::milliseconds limit) {
    {
        const std::lock_guard lock(mutex_);
        drainDeadline_ = Clock::now() + limit;
        woken_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    return drained_;
}

UploadState Uploader::State() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

Clock::time_point Uploader::DeadlineIn(std::chrono::milliseconds limit) const {
    const Clock::time_point deadline = Clock::now() + limit;
    const std::lock_guard lock(mutex_);
    return drainDeadline_ ? std::min(deadline, *drainDeadline_) : deadline;
}

bool Uploader::ShouldEnd() const {
    const std::lock_guard lock(mutex_);
    return stopping_ || (drainDeadline_ && Clock::now() >= *drainDeadline_);
}

void Uploader::Pause(std::chrono::milliseconds wait, EndedBy endedBy) {
    std::unique_lock lock(mutex_);
    const bool draining = drainDeadline_.has_value();
    // A drain has seconds, not the half minute a long outage waits between tries.
    if (draining) wait = std::min(wait, RetryWait::kFirst);
    Clock::time_point until = Clock::now() + wait;
    if (draining) until = std::min(until, *drainDeadline_);
    wake_.wait_until(lock, until, [&] {
        return stopping_ || (!draining && drainDeadline_) ||
               (endedBy == EndedBy::NewRows && woken_);
    });
    if (endedBy == EndedBy::NewRows) woken_ = false;
}

void Uploader::Report(const UploadState& state) {
    {
        const std::lock_guard lock(mutex_);
        if (state == state_) return;
        state_ = state;
    }
    if (report_) report_(state);
}

void Uploader::Run() {
    std::unique_ptr<OutboxReader> reader;
    std::unique_ptr<PgConnection> connection;
    RetryWait retry;
    UploadState state;
    while (!ShouldEnd()) {
        try {
            if (!reader) reader = std::make_unique<OutboxReader>(outboxPath_);
            state.unsent = reader->UnsentCount();
            Report(state);
            if (state.unsent == 0) {
                const std::lock_guard lock(mutex_);
                if (drainDeadline_) {
                    drained_ = true;
                    break;
                }
            }
            if (state.unsent == 0) {
                Pause(limits_.idleCheck, EndedBy::NewRows);
                continue;
            }
            if (!connection) {
                connection =
                    std::make_unique<PgConnection>(config_.url, DeadlineIn(limits_.connect));
                EnsureSchema(*connection, DeadlineIn(limits_.connect));
                state.link = StoreLink::Connected;
            }
            const Batch batch = reader->NextBatch(limits_.batchRows);
            SendBatch(*connection, batch, DeadlineIn(limits_.statement));
            // Past the server's commit: a program that ends here sends the batch once more.
            reader->MarkSent(batch);
            state.sent += batch.Size();
            retry.AfterSuccess();
        } catch (const StoreError&) {
            connection.reset();
            state.link = StoreLink::Lost;
            Report(state);
            CheckpointOutbox(*reader);
            Pause(retry.AfterFailure(), EndedBy::DrainOnly);
        } catch (const core::Error&) {
            // The outbox file could not be read or marked: its rows stay, and go later.
            Pause(retry.AfterFailure(), EndedBy::DrainOnly);
        }
    }
    // What is left, as the thread ends.
    try {
        if (reader) state.unsent = reader->UnsentCount();
        Report(state);
    } catch (const core::Error&) {
        // The count stays the last one told.
    }
}

}  // namespace store
