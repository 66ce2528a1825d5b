// The record log's file side: a load that normalises the line breaks and indexes the lines,
// and a save of the text as it stands.

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/break_normaliser.h"
#include "core/buffer_growth.h"
#include "core/data_file.h"
#include "core/record_log.h"

namespace core {
namespace {

// Reservations for the whole file exceed what its first bytes project by this share, so
// that the rest of a file like its start needs no second copy.
constexpr double kProjectionMargin = 1.0 + 1.0 / 32;

// The normalised text of a file and the index of its lines, built in one pass over its
// bytes as they are read. Each chunk is normalised into a buffer that stays in the
// processor's cache and then appended to the text, so the text is written once and never
// cleared first. The text and the index are reserved for the whole file as its first chunk
// projects them.
class NormalisedText {
public:
    NormalisedText(std::size_t file_size, std::size_t capacity)
        : fileSize_(file_size), capacity_(capacity) {
        starts_.push_back(0);
    }

    // Takes the next bytes of the file.
    void Feed(std::string_view bytes) {
        // Every byte a lone CR or LF, and a CR left from the chunk before, at most.
        ReserveIndex(starts_.size() + bytes.size() + 1);
        ChunkRoom(bytes.size());
        std::uint32_t* starts_end = chunkStarts_.data();
        char* const end = normaliser_.Feed(bytes, chunk_.data(), text_.size(), starts_end);
        read_ += bytes.size();
        AppendChunk(end, starts_end);
    }

    // After the last bytes: what remains to be written, and the index without an empty last
    // piece.
    void Finish() {
        ReserveIndex(starts_.size() + 1);
        ChunkRoom(0);
        std::uint32_t* starts_end = chunkStarts_.data();
        char* const end = normaliser_.Finish(chunk_.data(), text_.size(), starts_end);
        AppendChunk(end, starts_end);
        if (starts_.back() == text_.size()) starts_.pop_back();
        ShrinkToFit(text_);
        ShrinkToFit(starts_);
    }

    std::size_t Size() const { return text_.size(); }
    std::string& Text() { return text_; }
    std::vector<std::uint32_t>& Starts() { return starts_; }

private:
    // Room for what a chunk of size bytes can give: every byte a lone CR or LF, and a CR left
    // from the chunk before.
    void ChunkRoom(std::size_t size) {
        if (chunk_.size() < 2 * size + RecordLog::kCrLf.size()) {
            chunk_.resize(2 * size + RecordLog::kCrLf.size());
            chunkStarts_.resize(size + 1);
        }
    }

    // The chunk's normalised bytes, up to end, and its line starts, up to starts_end.
    void AppendChunk(const char* end, const std::uint32_t* starts_end) {
        const auto count = static_cast<std::size_t>(end - chunk_.data());
        GrowToHold(text_, text_.size() + count, Projected(text_.size() + count, capacity_));
        textPages_.Prepare(text_, text_.size() + count);
        text_.append(chunk_.data(), count);
        const std::uint32_t* const starts_begin = chunkStarts_.data();
        startsPages_.Prepare(starts_, starts_.size() + (starts_end - starts_begin));
        starts_.insert(starts_.end(), starts_begin, starts_end);
    }

    void ReserveIndex(std::size_t needed) {
        // A line takes at least its CR LF.
        const std::size_t most = capacity_ / RecordLog::kCrLf.size() + 1;
        GrowToHold(starts_, needed, Projected(starts_.size(), most) + needed - starts_.size());
    }

    // What so much of the text or the index read so far comes to for the whole file, at most
    // most.
    std::size_t Projected(std::size_t so_far, std::size_t most) const {
        if (read_ == 0) return 0;
        const double whole = static_cast<double>(so_far) *
                             static_cast<double>(std::max(fileSize_, read_)) /
                             static_cast<double>(read_) * kProjectionMargin;
        return static_cast<std::size_t>(std::min(whole, static_cast<double>(most)));
    }

    template <class Buffer>
    static void ShrinkToFit(Buffer& buffer) {
        if (buffer.capacity() - buffer.size() > buffer.size() / 2) Buffer(buffer).swap(buffer);
    }

    std::size_t fileSize_;
    std::size_t capacity_;
    std::size_t read_ = 0;
    std::string text_;
    std::vector<std::uint32_t> starts_;  // a line after every break, the empty last one too
    PagesAhead textPages_;
    PagesAhead startsPages_;
    std::vector<char> chunk_;
    std::vector<std::uint32_t> chunkStarts_;
    BreakNormaliser normaliser_;
};

}  // namespace

void RecordLog::SaveToFile(const std::string& path) {
    WriteDataFile(path, text_);
    SetModified(false);
}

std::optional<std::size_t> RecordLog::LoadFromFile(const std::string& path) {
    const FileDescriptor file = OpenDataFile(path);
    NormalisedText loaded(DataFileSize(file, path), capacity_);
    const std::optional<std::size_t> zero_at =
        ReadUpToZero(file, path, [&](std::string_view bytes) {
            loaded.Feed(bytes);
            if (loaded.Size() > capacity_) throw CapacityError();
        });
    loaded.Finish();
    if (loaded.Size() > capacity_) throw CapacityError();
    TakeText(loaded.Text(), loaded.Starts());
    return zero_at;
}

void RecordLog::TakeLoaded(RecordLog& loaded) {
    if (loaded.text_.size() > capacity_) throw CapacityError();
    TakeText(loaded.text_, loaded.starts_);
}

void RecordLog::TakeText(std::string& text, std::vector<std::uint32_t>& starts) {
    text_.swap(text);
    starts_.swap(starts);
    if (observer_) observer_->Loaded();
    SetModified(false);
}

}  // namespace core
