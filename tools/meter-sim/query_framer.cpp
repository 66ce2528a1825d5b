#include "query_framer.h"

#include <algorithm>

namespace meter_sim {

std::optional<Terminator> TerminatorFromName(std::string_view name) {
    if (name == "none") return Terminator::kNone;
    if (name == "cr") return Terminator::kCr;
    if (name == "lf") return Terminator::kLf;
    return std::nullopt;
}

std::size_t CountQueries(std::string_view bytes, Terminator terminator) {
    switch (terminator) {
        case Terminator::kCr:
            return static_cast<std::size_t>(std::ranges::count(bytes, '\r'));
        case Terminator::kLf:
            return static_cast<std::size_t>(std::ranges::count(bytes, '\n'));
        case Terminator::kNone:
            break;
    }
    return bytes.size();
}

}  // namespace meter_sim
