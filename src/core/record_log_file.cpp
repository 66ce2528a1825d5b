// The record log's file side: a load that normalises the line breaks and indexes the lines,
// and a save of the text as it stands.

#include <cstring>
#include <optional>

#include "core/data_file.h"
#include "core/record_log.h"

namespace core {
namespace {

// Finds the line breaks of bytes given in chunks: CR LF, a lone CR and a lone LF are one break
// each. A CR that ends a chunk waits for the next chunk to show whether an LF follows it.
class BreakScanner {
public:
    // Calls sink.Bytes(data, size) for every run between breaks and sink.Break() for every
    // break, in order.
    template <class Sink>
    void Feed(const char* p, const char* end, Sink& sink) {
        if (p == end) return;
        if (pending_cr_) {
            pending_cr_ = false;
            if (*p == '\n') ++p;
            sink.Break();
        }
        const char* next_cr = Find(p, end, '\r');
        const char* next_lf = Find(p, end, '\n');
        for (;;) {
            const char* at = std::min(next_cr, next_lf);
            sink.Bytes(p, static_cast<std::size_t>(at - p));
            if (at == end) return;
            const bool cr = at == next_cr;
            if (cr && at + 1 == end) {
                pending_cr_ = true;
                return;
            }
            p = at + (cr && at[1] == '\n' ? 2 : 1);
            sink.Break();
            if (next_cr < p) next_cr = Find(p, end, '\r');
            if (next_lf < p) next_lf = Find(p, end, '\n');
        }
    }

    template <class Sink>
    void Finish(Sink& sink) {
        if (pending_cr_) sink.Break();
        pending_cr_ = false;
    }

private:
    static const char* Find(const char* p, const char* end, char c) {
        const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
        return found ? static_cast<const char*>(found) : end;
    }

    bool pending_cr_ = false;
};

// The size of the normalised text and the number of its line breaks.
struct Measure {
    std::size_t size = 0;
    std::size_t breaks = 0;

    void Bytes(const char*, std::size_t count) { size += count; }
    void Break() {
        size += RecordLog::kCrLf.size();
        ++breaks;
    }
};

// Writes the normalised text into a text sized by Measure and indexes its lines. Should the
// file hold more than was measured, writing stops and the text is not Complete.
class Writer {
public:
    Writer(std::string& text, std::vector<std::uint32_t>& starts)
        : begin_(text.data()), out_(begin_), end_(begin_ + text.size()), starts_(starts) {
        if (!text.empty()) starts_.push_back(0);
    }

    void Bytes(const char* data, std::size_t count) { Put(data, count); }
    void Break() {
        Put(RecordLog::kCrLf.data(), RecordLog::kCrLf.size());
        if (out_ < end_) starts_.push_back(static_cast<std::uint32_t>(out_ - begin_));
    }
    bool Complete() const { return !overflow_ && out_ == end_; }

private:
    void Put(const char* data, std::size_t count) {
        if (overflow_ || count > static_cast<std::size_t>(end_ - out_)) {
            overflow_ = true;
            return;
        }
        std::memcpy(out_, data, count);
        out_ += count;
    }

    char* begin_;
    char* out_;
    char* end_;
    std::vector<std::uint32_t>& starts_;
    bool overflow_ = false;
};

// Feeds the file's bytes from its start, up to its first zero byte, to the sink through a
// BreakScanner, and gives the offset of that zero byte when the file holds one.
template <class Sink>
std::optional<std::size_t> ScanFile(const FileDescriptor& file, const std::string& path,
                                    Sink& sink) {
    BreakScanner scanner;
    const auto zero_at = ReadUpToZero(file, path, [&](std::string_view bytes) {
        scanner.Feed(bytes.data(), bytes.data() + bytes.size(), sink);
    });
    scanner.Finish(sink);
    return zero_at;
}

}  // namespace

void RecordLog::SaveToFile(const std::string& path) const {
    WriteDataFile(path, text_);
    SetModified(false);
}

void RecordLog::LoadFromFile(const std::string& path) {
    const FileDescriptor file = OpenDataFile(path);
    // A first pass sizes the text and its index exactly; the second fills them.
    Measure measure;
    ScanFile(file, path, measure);
    if (measure.size > capacity_) throw CapacityError();
    std::string text(measure.size, '\0');
    std::vector<std::uint32_t> starts;
    starts.reserve(measure.breaks + 1);
    Writer writer(text, starts);
    const std::optional<std::size_t> zero_at = ScanFile(file, path, writer);
    if (!writer.Complete()) throw OpenError(path);
    text_.swap(text);
    starts_.swap(starts);
    loadZeroAt_ = zero_at;
    if (observer_) observer_->Replaced(text_);
    SetModified(false);
}

}  // namespace core
