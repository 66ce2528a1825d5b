#pragma once
// The crash journal: while the record log holds entries that were never saved, a file in the
// journal folder holds the log's text byte for byte, so that a crash, a kill or a power cut
// loses at most the last second of a record.
//
// The journal observes the log. Each change is queued at once, with no disk access on the
// caller's thread; a thread of the journal's own writes them within a quarter of a second and
// syncs them at most once a second. A loaded text is left alone, since its data file holds it:
// the journal takes the whole text only with the first unsaved change after the load. A journal
// that cannot be written is reported once and then left alone; the log goes on without it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/journal_file.h"
#include "core/journal_folder.h"
#include "core/record_log.h"

namespace core {

class Journal final : public RecordLogObserver {
public:
    // Called once, on the journal's thread, with the message of the first failure.
    using FailureSink = std::function<void(const std::string& message)>;

    static constexpr std::chrono::milliseconds kSyncInterval{1000};
    // How often the writer looks for changes while they keep coming, and after how long
    // without one it sleeps until the next.
    static constexpr std::chrono::milliseconds kPoll{250};
    static constexpr std::chrono::milliseconds kIdleAfter{2000};

    Journal(std::string folder, FailureSink on_failure);
    // Writes what is queued and syncs it; a journal with unsaved entries stays on disk.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Takes on a left journal whose text the observed log now holds, unsaved, while the log
    // was not observed: the journal keeps its name and gets the text, so that the record is on
    // disk throughout.
    void Adopt(LeftJournal left, const std::string& text);

    // Waits until everything queued so far is written and synced.
    void Flush();

    // The journal's path while it exists; empty otherwise. Up to date after Flush.
    std::string Path() const;

    void Appended(std::string_view bytes) override;
    void Shortened(std::size_t size) override;
    void Replaced(const std::string& text) override;
    void Loaded() override;
    void ModifiedChanged(bool modified, const std::string& text) override;

private:
    struct Change;
    void Queue(Change change);
    void Run();
    void WaitForWork(std::unique_lock<std::mutex>& lock);
    void Apply(Change& change);
    void Sync();
    void Fail(const std::string& message);

    // The log's thread's own: the file lacks a loaded text, which it takes whole once unsaved.
    bool behind_ = false;

    // The writer thread's own.
    JournalFile file_;
    FailureSink on_failure_;
    std::chrono::steady_clock::time_point last_sync_;
    std::chrono::steady_clock::time_point last_change_;
    bool unsynced_ = false;

    std::atomic<bool> failed_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // work for the writer
    std::condition_variable written_;  // a flush done
    std::vector<Change> queue_;
    std::size_t queued_ = 0;   // changes ever queued
    std::size_t applied_ = 0;  // of those, written
    std::size_t synced_ = 0;   // and synced
    bool flush_wanted_ = false;
    bool asleep_ = false;  // the writer waits to be woken
    bool stopping_ = false;
    std::string path_;
    std::thread writer_;
};

}  // namespace core
