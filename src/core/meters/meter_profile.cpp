#include "core/meters/meter_profile.h"

#include <array>

#include "core/meters/es51922_frame.h"
#include "core/meters/fs9721_frame.h"
#include "core/meters/fs9922_frame.h"
#include "core/meters/scpi_reply.h"
#include "core/meters/sigrok_line.h"

namespace core {
namespace {

constexpr std::string_view kVoltsQuery = "MEAS:VOLT:DC?";
constexpr SerialSettings kFortuneLine = {2400, 8, Parity::kNone, 1, true, false};
constexpr SerialSettings kCyrustekLine = {19200, 7, Parity::kOdd, 1, true, false};

const std::array<MeterProfile, 7> kProfiles = {{
    {"standard", "標準", Link::kSerial, true, "", Framing::kFixedReply, nullptr, std::nullopt,
     nullptr},
    {"scpi", "SCPI", Link::kSerial, true, kVoltsQuery, Framing::kLine, nullptr, std::nullopt,
     ParseScpiReply},
    {"scpi-lan", "SCPI (LAN)", Link::kLan, true, kVoltsQuery, Framing::kLine, nullptr, std::nullopt,
     ParseScpiReply},
    {"fs9721", "FS9721", Link::kSerial, false, "", Framing::kChipFrame, NewestFs9721Frame,
     kFortuneLine, ParseFs9721},
    {"fs9922", "FS9922", Link::kSerial, false, "", Framing::kChipFrame, NewestFs9922Frame,
     kFortuneLine, ParseFs9922},
    {"es51922", "ES51922", Link::kSerial, false, "", Framing::kChipFrame, NewestEs51922Frame,
     kCyrustekLine, ParseEs51922},
    {"sigrok", "sigrok", Link::kProcess, false, "", Framing::kSigrokLine, nullptr, std::nullopt,
     ParseSigrokLine},
}};

}  // namespace

std::span<const MeterProfile> MeterProfiles() {
    return kProfiles;
}

const MeterProfile* FindProfile(std::string_view name) {
    for (const MeterProfile& profile : kProfiles)
        if (profile.name == name) return &profile;
    return nullptr;
}

}  // namespace core
