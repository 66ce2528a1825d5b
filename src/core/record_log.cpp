#include "core/record_log.h"

#include <algorithm>
#include <limits>

#include "core/buffer_growth.h"

namespace core {
namespace {

constexpr std::size_t kMaxIndexable = std::numeric_limits<std::uint32_t>::max();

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
    for (auto at = text.find(RecordLog::kCrLf); at != text.npos;
         at = text.find(RecordLog::kCrLf, at + RecordLog::kCrLf.size())) {
        ++count;
    }
    return count;
}

}  // namespace

FileError RecordLog::CapacityError() {
    return FileError("文字列の大きさが ﾒﾓ の制限を越えました");
}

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

void RecordLog::SetModified(bool modified) {
    if (modified == modified_) return;
    modified_ = modified;
    if (observer_) observer_->ModifiedChanged(modified, text_);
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
