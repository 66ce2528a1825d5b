#include "serial/reply_backlog.h"

namespace serial {
namespace {

constexpr std::string_view kLineEnds = "\r\n";

enum class LineEnd { Cr, Lf, CrLf };

// The kind of line end whose last byte is at i.
LineEnd KindAt(std::string_view bytes, std::size_t i) {
    if (bytes[i] == '\r') return LineEnd::Cr;
    return i > 0 && bytes[i - 1] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
}

// Whether a line end of this kind ends at i. A CR followed by LF ends no line by itself.
bool EndsAt(std::string_view bytes, std::size_t i, LineEnd kind) {
    if (kLineEnds.find(bytes[i]) == std::string_view::npos) return false;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') return false;
    return KindAt(bytes, i) == kind;
}

// Where the reply that ends with the line end [endStart, ...) begins.
std::size_t ReplyBegin(std::string_view bytes, std::size_t endStart, LineEnd kind) {
    for (std::size_t i = endStart; i-- > 0;)
        if (EndsAt(bytes, i, kind)) return i + 1;
    return 0;
}

}  // namespace

bool HasLineEnd(std::string_view bytes) {
    return bytes.find_first_of(kLineEnds) != std::string_view::npos;
}

std::size_t ThroughNewestLineEnd(std::string_view waiting) {
    const std::size_t lastEnd = waiting.find_last_of(kLineEnds);
    return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

std::size_t ThroughFirstLineEnd(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of(kLineEnds);
    if (end == std::string_view::npos) return bytes.size();
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    return end + (crLf ? 2 : 1);
}

std::string_view NewestReply(std::string_view taken, std::size_t maxBytes) {
    const std::size_t lastEnd = taken.find_last_of(kLineEnds);
    if (lastEnd == std::string_view::npos) return {};
    const LineEnd kind = KindAt(taken, lastEnd);
    const std::size_t endStart = kind == LineEnd::CrLf ? lastEnd - 1 : lastEnd;
    const std::size_t begin = taken.find_first_not_of(kLineEnds, ReplyBegin(taken, endStart, kind));
    if (begin > lastEnd) return {};
    return taken.substr(begin, lastEnd + 1 - begin).substr(0, maxBytes);
}

}  // namespace serial
