#include "core/record_log.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/data_file.h"
#include "core/error.h"

namespace core {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kMaxIndexable = std::numeric_limits<std::uint32_t>::max();

FileError CapacityError() {
    return FileError("文字列の大きさが ﾒﾓ の制限を越えました");
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

std::size_t CountCrLf(std::string_view text) {
    std::size_t count = 0;
    for (auto at = text.find(kCrLf); at != text.npos; at = text.find(kCrLf, at + kCrLf.size())) {
        ++count;
    }
    return count;
}

// Makes room for needed elements, growing by half at least: appends stay amortised O(1) while
// the spare room stays under half the contents. The room is reserved in a fresh buffer because
// reserving in a used string may double its capacity.
template <class Buffer>
void GrowToHold(Buffer& buffer, std::size_t needed) {
    if (needed <= buffer.capacity()) return;
    Buffer grown;
    grown.reserve(std::max(needed, buffer.size() + buffer.size() / 2));
    grown.assign(buffer.begin(), buffer.end());
    buffer.swap(grown);
}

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
        size += kCrLf.size();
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
        Put(kCrLf.data(), kCrLf.size());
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

RecordLog::RecordLog(std::size_t capacity) : capacity_(std::min(capacity, kMaxIndexable)) {}

int RecordLog::Add(std::string_view entry) {
    const std::size_t from = text_.size();
    if (entry.size() > capacity_ - from || capacity_ - from - entry.size() < kCrLf.size()) {
        throw CapacityError();
    }
    const int number = Count();
    const bool opens_line = text_.empty() || text_.ends_with(kCrLf);
    // Room first, so that nothing changes unless everything fits.
    GrowToHold(text_, from + entry.size() + kCrLf.size());
    GrowToHold(starts_, starts_.size() + 1 + CountCrLf(entry));
    if (opens_line) {
        starts_.push_back(static_cast<std::uint32_t>(from));
        text_.append(entry).append(kCrLf);
    } else {
        text_.append(kCrLf).append(entry);
    }
    IndexBreaksFrom(from);
    if (observer_) observer_->Appended(std::string_view(text_).substr(from));
    SetModified(true);
    return number;
}

std::string RecordLog::Strings(int index) const {
    return std::string(Line(index));
}

int RecordLog::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i) {
        if (EqualIgnoringAsciiCase(Line(i), text)) return i;
    }
    return -1;
}

void RecordLog::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    const auto line = static_cast<std::size_t>(index);
    const std::size_t begin = starts_[line];
    const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
    text_.erase(begin, end - begin);
    starts_.erase(starts_.begin() + index);
    for (auto it = starts_.begin() + index; it != starts_.end(); ++it) {
        *it -= static_cast<std::uint32_t>(end - begin);
    }
    if (observer_) {
        observer_->Shortened(begin);
        if (begin < text_.size()) observer_->Appended(std::string_view(text_).substr(begin));
    }
    SetModified(true);
}

void RecordLog::Clear() {
    std::string().swap(text_);
    std::vector<std::uint32_t>().swap(starts_);
    if (observer_) observer_->Shortened(0);
    SetModified(false);
}

void RecordLog::Restore(std::string text) {
    if (text.size() > capacity_) throw CapacityError();
    text_.swap(text);
    starts_.clear();
    if (!text_.empty()) starts_.push_back(0);
    IndexBreaksFrom(0);
    if (observer_) observer_->Replaced(text_);
    SetModified(true);
}

void RecordLog::SetModified(bool modified) const {
    if (modified == modified_) return;
    modified_ = modified;
    if (observer_) observer_->ModifiedChanged(modified);
}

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

std::string_view RecordLog::Line(int index) const {
    if (index < 0 || index >= Count()) return {};
    const auto line = static_cast<std::size_t>(index);
    const std::size_t begin = starts_[line];
    const std::size_t end = line + 1 < starts_.size()
                                ? starts_[line + 1] - kCrLf.size()
                                : text_.size() - (text_.ends_with(kCrLf) ? kCrLf.size() : 0);
    return std::string_view(text_).substr(begin, std::min(end - begin, kMaxLineRead));
}

// Indexes the line after every CR LF pair from offset on, unless it would be an empty last
// piece. An append never forms a pair with the byte before it, so offset is where it began.
void RecordLog::IndexBreaksFrom(std::size_t offset) {
    for (auto at = text_.find(kCrLf, offset); at != std::string::npos;
         at = text_.find(kCrLf, at + kCrLf.size())) {
        const std::size_t next = at + kCrLf.size();
        if (next < text_.size()) starts_.push_back(static_cast<std::uint32_t>(next));
    }
}

}  // namespace core
