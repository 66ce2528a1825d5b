#pragma once
// The meters the recorder reads, one profile each: how it is chosen in the settings window,
// whether and what it is asked, how its replies are framed, the serial line it needs, and how
// a reply becomes a value.

#include <optional>
#include <span>
#include <string_view>

#include "core/meters/frame_span.h"
#include "core/meters/meter_value.h"

namespace core {

// How the bytes a meter sends are cut into replies.
enum class Framing {
    kFixedReply,  // the fourteen columns of core/reply_layout.h, as read today
    kLine,        // one line ended by LF
    kChipFrame,   // a handheld chip's fourteen-byte frames, found by newestFrame
    kSigrokLine,  // one line of the acquisition tool's analog output, which runs on its own
};

// Where the meter is.
enum class Link { kSerial, kLan, kProcess };

enum class Parity { kNone, kOdd, kEven };

struct SerialSettings {
    int baud;
    int dataBits;
    Parity parity;
    int stopBits;
    // The handheld meters' optical cables take their power from DTR, with RTS off.
    bool dtrOn;
    bool rtsOn;
};

struct MeterProfile {
    std::string_view name;
    // The choice in the settings window.
    std::string_view choiceText;
    Link link;
    // Whether the meter is asked for each reading, and the query it is asked by default (sent
    // with the line end of its framing). The standard meter's query stays the one set today.
    bool asks;
    std::string_view defaultQuery;
    Framing framing;
    // For kChipFrame: the newest whole frame among the waiting bytes.
    std::optional<FrameSpan> (*newestFrame)(std::string_view bytes);
    // The line the meter needs; nothing where the settings window's own settings stay.
    std::optional<SerialSettings> serial;
    // One reply (a frame, a line) to its value; the standard meter's reply goes the way of
    // ConvertReply as it does today, and has none.
    MeterValue (*parse)(std::string_view reply);
};

// Every profile, "standard" first.
std::span<const MeterProfile> MeterProfiles();

// The profile of that name; nothing for a name no profile has.
const MeterProfile* FindProfile(std::string_view name);

}  // namespace core
