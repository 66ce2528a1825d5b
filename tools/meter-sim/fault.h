#pragma once
// Ways the simulated meter misbehaves, applied to a finished reply (a reply is a frame or a
// line in the other protocols; "reply" stands for all of them).
//
//   none      the reply as it is
//   silent    no reply at all; a streaming meter's stream stops
//   partial   only the first half of the reply (7 of 14 characters): a cut frame
//   garbage   as many bytes as the reply, none of which can be read as a number: no digits,
//             signs, points, blanks, NULs, CR, LF, hexadecimal letters or prefixes
//   nul       the reply with NUL bytes in columns 6 (inside the reading) and 12
//   flood     the reply as it is; the meter sends replies back to back without waiting
//             for queries or its frame time (the line, not the reply, is at fault)
//   noise     5 garbage bytes, then the reply: garbage between frames
//   split     the reply as it is, sent in two halves with a pause between them
//             (kSplitPause), so that a reader gets it in two reads
//   double    this reply and the next one, back to back in one write
//   overload  the reply for an overload instead of the reading

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meter_sim {

enum class Fault {
    kNone,
    kSilent,
    kPartial,
    kGarbage,
    kNul,
    kFlood,
    kNoise,
    kSplit,
    kDouble,
    kOverload
};

inline constexpr std::chrono::milliseconds kSplitPause{100};

// The fault named as on the command line ("none", "silent", ...), if there is one.
std::optional<Fault> FaultFromName(std::string_view name);

// The reply as the faulty meter sends it; seed picks the garbage bytes, reproducibly. Split,
// double and overload leave the reply alone: the pause, the second reply and the overload are
// the sender's (meter_sim, reply_source).
std::string ApplyFault(Fault fault, std::string_view reply, std::uint32_t seed);

// A part of a reply and when it may go, counted from when the reply may.
struct ReplyPiece {
    std::string bytes;
    std::chrono::milliseconds delay;
};

// The pieces a reply goes out in: the whole reply at once, or, split, its two halves
// kSplitPause apart.
std::vector<ReplyPiece> PiecesOf(std::string reply, bool split);

// Whether reply number n (counting from 1) is one of the faulty ones when every
// every-th reply is.
bool IsFaultyReply(std::uint64_t n, int every);

}  // namespace meter_sim
