#include "serial/reply_backlog.h"

namespace serial {
namespace {

constexpr std::string_view kLineEnds = "\r\n";

}  // namespace

std::size_t ThroughNewestReply(std::string_view waiting) {
    const std::size_t lastEnd = waiting.find_last_of(kLineEnds);
    return lastEnd == std::string_view::npos ? waiting.size() : lastEnd + 1;
}

std::string_view NewestReply(std::string_view taken, std::size_t maxBytes) {
    const std::size_t lastEnd = taken.find_last_of(kLineEnds);
    if (lastEnd == std::string_view::npos) return {};
    // The reply begins after the line end of the reply before it; CR LF counts as one end.
    const std::size_t lastByte = taken.find_last_not_of(kLineEnds, lastEnd);
    const std::size_t endBefore =
        lastByte == std::string_view::npos ? lastByte : taken.find_last_of(kLineEnds, lastByte);
    const std::size_t begin = endBefore == std::string_view::npos ? 0 : endBefore + 1;
    return taken.substr(begin, lastEnd + 1 - begin).substr(0, maxBytes);
}

}  // namespace serial
