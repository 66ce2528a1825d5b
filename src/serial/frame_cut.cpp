#include "serial/frame_cut.h"

namespace serial {

FrameCut NewestLfLine(std::string_view waiting) {
    const std::size_t end = waiting.rfind('\n');
    if (end == std::string_view::npos) return {};
    const std::size_t before = end == 0 ? std::string_view::npos : waiting.rfind('\n', end - 1);
    const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
    return {begin, end + 1 - begin, end + 1};
}

}  // namespace serial
