#pragma once
// Cuts the bytes the recorder sends into queries.
//
// With no terminator every received byte is a query of its own, whatever it is.
// With "cr" or "lf" a query ends at each of those bytes; the text before it is not
// looked at, so a lone terminator is a query too and bytes without one are none yet.
// Since only the terminators count, no state is carried from one chunk to the next.

#include <cstddef>
#include <optional>
#include <string_view>

namespace meter_sim {

enum class Terminator { kNone, kCr, kLf };

// The terminator named as on the command line ("none", "cr", "lf"), if there is one.
std::optional<Terminator> TerminatorFromName(std::string_view name);

// How many queries the received bytes complete.
std::size_t CountQueries(std::string_view bytes, Terminator terminator);

}  // namespace meter_sim
