#include "protocol.h"

#include <array>
#include <utility>

namespace meter_sim {

namespace {

struct ProtocolTraits {
    std::string_view name;
    Protocol protocol;
    std::chrono::milliseconds period;  // zero: answers queries
    int baud;
};

// The rates are the chips' own: the FS9721 sends every 250 ms, the ES51922 about twice a
// second; the FS9922 is taken at three times a second, between the two.
constexpr std::array<ProtocolTraits, 5> kProtocols{{
    {"standard", Protocol::kStandard, std::chrono::milliseconds(0), 1200},
    {"scpi", Protocol::kScpi, std::chrono::milliseconds(0), 9600},
    {"fs9721", Protocol::kFs9721, std::chrono::milliseconds(250), 2400},
    {"fs9922", Protocol::kFs9922, std::chrono::milliseconds(333), 2400},
    {"es51922", Protocol::kEs51922, std::chrono::milliseconds(500), 19200},
}};

const ProtocolTraits& TraitsOf(Protocol protocol) {
    for (const ProtocolTraits& traits : kProtocols) {
        if (traits.protocol == protocol) return traits;
    }
    return kProtocols.front();
}

}  // namespace

std::optional<Protocol> ProtocolFromName(std::string_view name) {
    for (const ProtocolTraits& traits : kProtocols) {
        if (traits.name == name) return traits.protocol;
    }
    return std::nullopt;
}

bool IsStreaming(Protocol protocol) {
    return FramePeriod(protocol) > std::chrono::milliseconds::zero();
}

std::chrono::milliseconds FramePeriod(Protocol protocol) {
    return TraitsOf(protocol).period;
}

int DefaultBaud(Protocol protocol) {
    return TraitsOf(protocol).baud;
}

}  // namespace meter_sim
