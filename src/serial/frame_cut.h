#pragma once
// How a meter's replies are cut out of the bytes waiting on the line, for the meters whose replies
// are not the fixed columns of the standard protocol: a text line, or a chip's frame.

#include <cstddef>
#include <functional>
#include <string_view>

namespace serial {

// Where the newest complete frame lies in the waiting bytes, and how many of them to take: the
// bytes after those stay for the next read. A length of 0 is no complete frame.
struct FrameCut {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t consumed = 0;

    bool operator==(const FrameCut&) const = default;
};

// Finds the newest complete frame among the waiting bytes.
using Framer = std::function<FrameCut(std::string_view waiting)>;

// Replies that are lines ending in LF: the newest complete line, with its LF; the bytes after the
// newest LF are the start of the next reply.
FrameCut NewestLfLine(std::string_view waiting);

}  // namespace serial
