#include "core/journal.h"

#include <algorithm>
#include <utility>

#include "core/error.h"

namespace core {

struct Journal::Change {
    enum class Kind { kAppend, kShorten, kReplace, kName, kNameWith, kUnname, kDrop, kAdopt };
    explicit Change(Kind kind, std::string bytes = {}, std::size_t size = 0,
                    FileDescriptor file = {})
        : kind(kind), bytes(std::move(bytes)), size(size), file(std::move(file)) {}

    Kind kind;
    std::string bytes;  // appended bytes, the replacing or named text, or the adopted path
    std::size_t size = 0;
    FileDescriptor file;  // the adopted journal
};

Journal::Journal(std::string folder, FailureSink on_failure)
    : file_(std::move(folder)), on_failure_(std::move(on_failure)), writer_([this] { Run(); }) {}

Journal::~Journal() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void Journal::Adopt(LeftJournal left, const std::string& text) {
    std::string path = left.Path();
    Queue(Change(Change::Kind::kAdopt, std::move(path), 0, left.TakeFile()));
    Replaced(text);
}

void Journal::Flush() {
    std::unique_lock lock(mutex_);
    const std::size_t target = queued_;
    flush_wanted_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return synced_ >= target; });
}

std::string Journal::Path() const {
    const std::lock_guard lock(mutex_);
    return path_;
}

void Journal::Appended(std::string_view bytes) {
    if (!failed_ && !behind_) Queue(Change(Change::Kind::kAppend, std::string(bytes)));
}

void Journal::Shortened(std::size_t size) {
    if (!failed_ && !behind_) Queue(Change(Change::Kind::kShorten, {}, size));
}

void Journal::Replaced(const std::string& text) {
    behind_ = false;
    if (!failed_) Queue(Change(Change::Kind::kReplace, text));
}

// A journal that failed still loses its name and its file.
void Journal::Loaded() {
    behind_ = true;
    Queue(Change(Change::Kind::kDrop));
}

// A journal that failed still loses its name when nothing unsaved is left.
void Journal::ModifiedChanged(bool modified, const std::string& text) {
    if (!modified) return Queue(Change(Change::Kind::kUnname));
    if (!std::exchange(behind_, false)) return Queue(Change(Change::Kind::kName));
    if (!failed_) Queue(Change(Change::Kind::kNameWith, text));
}

// While changes keep coming the writer looks for them every kPoll by itself, so the log's
// thread wakes it only after an idle spell: waking a thread costs the caller more than the
// change itself.
void Journal::Queue(Change change) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        wake = std::exchange(asleep_, false);
        queue_.push_back(std::move(change));
        ++queued_;
    }
    if (wake) wake_.notify_one();
}

// Takes the queue in batches, writes each and syncs when a second has passed since the last
// sync, when a flush is asked for and on the way out.
void Journal::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        WaitForWork(lock);
        std::vector<Change> batch;
        batch.swap(queue_);
        const bool stop = stopping_;
        const bool flush = flush_wanted_ || stop;
        flush_wanted_ = false;
        lock.unlock();

        for (Change& change : batch)
            Apply(change);
        const auto now = std::chrono::steady_clock::now();
        if (!batch.empty()) last_change_ = now;
        const bool due = now - last_sync_ >= kSyncInterval;
        if (flush || due) Sync();

        lock.lock();
        applied_ += batch.size();
        if (flush || due) synced_ = applied_;
        path_ = file_.Path();
        written_.notify_all();
        if (stop && queue_.empty()) return;
    }
}

// Polls while changes came lately or wait for their sync, never past a sync that is due;
// otherwise sleeps until a change, a flush or the end.
void Journal::WaitForWork(std::unique_lock<std::mutex>& lock) {
    const auto now = std::chrono::steady_clock::now();
    if (unsynced_ || now - last_change_ < kIdleAfter) {
        auto until = now + kPoll;
        if (unsynced_) until = std::min(until, last_sync_ + kSyncInterval);
        wake_.wait_until(lock, until, [this] { return flush_wanted_ || stopping_; });
        return;
    }
    asleep_ = true;
    wake_.wait(lock, [this] { return !queue_.empty() || flush_wanted_ || stopping_; });
    asleep_ = false;
}

void Journal::Apply(Change& change) {
    if (failed_ && change.kind != Change::Kind::kUnname && change.kind != Change::Kind::kDrop)
        return;
    try {
        switch (change.kind) {
            case Change::Kind::kAppend:
                file_.Append(change.bytes);
                break;
            case Change::Kind::kShorten:
                file_.Truncate(change.size);
                break;
            case Change::Kind::kReplace:
                file_.Replace(change.bytes);
                break;
            case Change::Kind::kName:
                file_.Name();
                break;
            case Change::Kind::kNameWith:
                file_.NameWith(change.bytes);
                break;
            case Change::Kind::kUnname:
                file_.Unname();
                break;
            case Change::Kind::kDrop:
                file_.Drop();
                break;
            case Change::Kind::kAdopt:
                file_.Adopt(std::move(change.file), std::move(change.bytes));
                break;
        }
        unsynced_ = true;
    } catch (const FileError& e) {
        Fail(e.what());
    }
}

void Journal::Sync() {
    try {
        file_.Sync();
    } catch (const FileError& e) {
        Fail(e.what());
    }
    unsynced_ = false;
    last_sync_ = std::chrono::steady_clock::now();
}

void Journal::Fail(const std::string& message) {
    if (failed_.exchange(true)) return;
    if (on_failure_) on_failure_(message);
}

}  // namespace core
