#pragma once
// Where the newest whole frame lies among the bytes a handheld meter's chip has sent so far.
// The chips send fourteen-byte frames on their own, unasked; a read may end inside one.

#include <cstddef>
#include <optional>
#include <string_view>

namespace core {

inline constexpr std::size_t kChipFrameSize = 14;

struct FrameSpan {
    // The newest whole frame is bytes [start, start + kChipFrameSize).
    std::size_t start = 0;
    // The bytes the next search need not see again: those up to the end of that frame. The
    // rest may be the beginning of the next one.
    std::size_t consumed = 0;
};

// The newest place in bytes where isFrame holds for kChipFrameSize bytes in a row.
template <typename IsFrame>
std::optional<FrameSpan> NewestFrameWhere(std::string_view bytes, IsFrame isFrame) {
    for (std::size_t end = bytes.size(); end >= kChipFrameSize; --end) {
        const std::size_t begin = end - kChipFrameSize;
        if (isFrame(bytes.substr(begin, kChipFrameSize))) return FrameSpan{begin, end};
    }
    return std::nullopt;
}

// With no whole frame among them, the waiting bytes that can never be part of one: all but the
// last kChipFrameSize - 1, which may begin a frame whose rest is still on its way.
inline std::size_t StaleBytes(std::size_t waiting) {
    return waiting >= kChipFrameSize ? waiting - (kChipFrameSize - 1) : 0;
}

}  // namespace core
