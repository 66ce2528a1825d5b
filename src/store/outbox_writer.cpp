#include "store/outbox_writer.h"

#include <optional>
#include <utility>

#include "core/error.h"

namespace store {

OutboxWriter::OutboxWriter(const std::string& path, FailureReport failed, Written written)
    : failed_(std::move(failed)), written_(std::move(written)) {
    std::promise<void> opened;
    std::future<void> open = opened.get_future();
    thread_ = std::thread(&OutboxWriter::Run, this, path, std::move(opened));
    try {
        open.get();
    } catch (...) {
        thread_.join();
        throw;
    }
}

OutboxWriter::~OutboxWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void OutboxWriter::Put(OutboxItem item) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
    }
    wake_.notify_one();
}

void OutboxWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

// The batch's vector goes back and forth with the queue's, so that both keep their room.
void OutboxWriter::Run(const std::string& path, std::promise<void> opened) {
    std::optional<Outbox> outbox;
    try {
        outbox.emplace(path);
    } catch (const core::Error&) {
        opened.set_exception(std::current_exception());
        return;
    }
    opened.set_value();
    std::vector<OutboxItem> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            writing_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            batch.swap(queue_);
            writing_ = true;
        }
        WriteBatch(*outbox, batch);
        batch.clear();
    }
}

// Items that queued up together go in one transaction; when that fails, each is written on
// its own, so that one failing write loses only its own item, as when they come one by one.
void OutboxWriter::WriteBatch(Outbox& outbox, const std::vector<OutboxItem>& batch) {
    if (batch.size() > 1 && recordOpen_ && Try([&] { outbox.Write(batch); })) {
        written_();
        return;
    }
    WriteEach(outbox, batch);
}

void OutboxWriter::WriteEach(Outbox& outbox, const std::vector<OutboxItem>& batch) {
    bool wrote = false;
    for (const OutboxItem& item : batch) {
        const bool start = std::holds_alternative<RecordStart>(item);
        if (!start && !recordOpen_) continue;
        const bool written = Try([&] { outbox.Write({item}); });
        if (start) recordOpen_ = written;
        wrote = wrote || written;
    }
    if (wrote) written_();
}

bool OutboxWriter::Try(const std::function<void()>& write) {
    try {
        write();
        failing_ = false;
        return true;
    } catch (const core::Error& e) {
        if (!failing_) failed_(e.what());
        failing_ = true;
        return false;
    }
}

}  // namespace store
