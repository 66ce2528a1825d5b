#pragma once
// Ways the simulated meter misbehaves, applied to a finished reply.
//
//   none     the reply as it is
//   silent   no reply at all
//   partial  only the first half of the reply (7 of 14 characters)
//   garbage  as many bytes as the reply, none of which can be read as a number: no digits,
//            signs, points, blanks, NULs, hexadecimal letters or hexadecimal prefixes
//   nul      the reply with NUL bytes in columns 6 (inside the reading) and 12
//   flood    the reply as it is; the meter sends replies back to back without waiting
//            for queries (the line, not the reply, is at fault)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meter_sim {

enum class Fault { kNone, kSilent, kPartial, kGarbage, kNul, kFlood };

// The fault named as on the command line ("none", "silent", ...), if there is one.
std::optional<Fault> FaultFromName(std::string_view name);

// The reply as the faulty meter sends it; seed picks the garbage bytes, reproducibly.
std::string ApplyFault(Fault fault, std::string_view reply, std::uint32_t seed);

// Whether reply number n (counting from 1) is one of the faulty ones when every
// every-th reply is.
bool IsFaultyReply(std::uint64_t n, int every);

}  // namespace meter_sim
