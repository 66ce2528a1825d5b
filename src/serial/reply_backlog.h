#pragma once
// The meter's replies among the bytes waiting on the line. A reply is complete once its line
// end (CR, LF or CR LF) has arrived; the bytes after the newest line end are the start of the
// next reply and stay for the next read. Of the complete replies waiting, a sample wants the
// newest alone: a slow meter's reply straddles two reads, and a late one arrives together
// with the next, and neither may reach one sample as a piece or as two replies glued.
//
// A meter ends every reply alike, so the replies are told apart by the kind of line end that
// ends the newest of them: a line break of another kind (a CR LF inside replies that end in
// a lone CR) is part of a reply. Line-end bytes at the start of the bytes taken are the rest
// of the line end of the reply before, whose CR came with the read before.

#include <cstddef>
#include <string_view>

namespace serial {

bool HasLineEnd(std::string_view bytes);

// How many of the waiting bytes to take: through the newest line end, or none when no line
// end has arrived.
std::size_t ThroughNewestLineEnd(std::string_view waiting);

// How many bytes the first line takes, with its line end: all of them when none has arrived.
std::size_t ThroughFirstLineEnd(std::string_view bytes);

// The newest complete reply of the bytes taken, with its line end and at most maxBytes long;
// empty when none is complete.
std::string_view NewestReply(std::string_view taken, std::size_t maxBytes);

}  // namespace serial
