#include "fault.h"

#include <array>
#include <random>
#include <utility>

namespace meter_sim {

namespace {

constexpr std::array<std::pair<std::string_view, Fault>, 10> kFaultNames{{
    {"none", Fault::kNone},
    {"silent", Fault::kSilent},
    {"partial", Fault::kPartial},
    {"garbage", Fault::kGarbage},
    {"nul", Fault::kNul},
    {"flood", Fault::kFlood},
    {"noise", Fault::kNoise},
    {"split", Fault::kSplit},
    {"double", Fault::kDouble},
    {"overload", Fault::kOverload},
}};

constexpr std::size_t kNoiseLength = 5;

// Nothing here may look like part of a number to the recorder's integer conversion.
constexpr std::string_view kGarbageBytes = "GHIJKLMNOPQRSTUVWYZghijklmnopqrstuvwyz!#%&*?@^_~";

constexpr std::array<std::size_t, 2> kNulColumns{6, 12};

std::string Garbage(std::size_t length, std::uint32_t seed) {
    std::minstd_rand generator(seed + 1);  // a zero seed would be replaced by the default
    std::uniform_int_distribution<std::size_t> pick(0, kGarbageBytes.size() - 1);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes += kGarbageBytes[pick(generator)];
    return bytes;
}

std::string WithNuls(std::string_view reply) {
    std::string bytes(reply);
    for (std::size_t column : kNulColumns) {
        if (column <= bytes.size()) bytes[column - 1] = '\0';
    }
    return bytes;
}

}  // namespace

std::optional<Fault> FaultFromName(std::string_view name) {
    for (const auto& [fault_name, fault] : kFaultNames) {
        if (fault_name == name) return fault;
    }
    return std::nullopt;
}

std::string ApplyFault(Fault fault, std::string_view reply, std::uint32_t seed) {
    switch (fault) {
        case Fault::kSilent:
            return {};
        case Fault::kPartial:
            return std::string(reply.substr(0, reply.size() / 2));
        case Fault::kGarbage:
            return Garbage(reply.size(), seed);
        case Fault::kNul:
            return WithNuls(reply);
        case Fault::kNoise:
            return Garbage(kNoiseLength, seed) + std::string(reply);
        case Fault::kNone:
        case Fault::kFlood:
        case Fault::kSplit:
        case Fault::kDouble:
        case Fault::kOverload:
            break;
    }
    return std::string(reply);
}

std::vector<ReplyPiece> PiecesOf(std::string reply, bool split) {
    if (!split || reply.size() < 2) return {ReplyPiece{std::move(reply), {}}};
    std::string second_half = reply.substr(reply.size() / 2);
    reply.resize(reply.size() / 2);
    return {ReplyPiece{std::move(reply), {}}, ReplyPiece{std::move(second_half), kSplitPause}};
}

bool IsFaultyReply(std::uint64_t n, int every) {
    return every > 0 && n % static_cast<std::uint64_t>(every) == 0;
}

}  // namespace meter_sim
