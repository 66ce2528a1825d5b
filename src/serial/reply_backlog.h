#pragma once
// The meter's replies in a backlog: more bytes waiting than one read takes, as a flooding line
// or a burst leaves them. Read in pieces of one read each, such a backlog would hold the
// sampled readings back for many samples and cut them at arbitrary bytes; instead it is taken
// whole, up to the end of its newest complete reply, and that reply alone is delivered. A reply
// is complete once its line end (CR or LF, or both) has arrived; bytes after the newest line
// end are the start of the next reply and stay for the next read.

#include <cstddef>
#include <string_view>

namespace serial {

// How many of the waiting bytes to take: through the newest line end, or all of them when
// none has arrived.
std::size_t ThroughNewestReply(std::string_view waiting);

// The newest complete reply of the bytes taken, with its line end and at most maxBytes long;
// empty when none is complete.
std::string_view NewestReply(std::string_view taken, std::size_t maxBytes);

}  // namespace serial
