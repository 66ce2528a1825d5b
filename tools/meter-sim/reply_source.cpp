#include "reply_source.h"

#include "fault.h"
#include "frame_format.h"

namespace meter_sim {

std::string ReplySource::Next() {
    ++count_;
    lastFaulty_ = IsFaultyReply(count_, options_.fault_every);
    const Fault fault = lastFaulty_ ? options_.fault : Fault::kNone;
    std::string reply = FrameOfNextValue(fault == Fault::kOverload);
    if (fault == Fault::kDouble) reply += FrameOfNextValue(false);
    return ApplyFault(fault, reply, static_cast<std::uint32_t>(count_));
}

std::string ReplySource::FrameOfNextValue(bool overload) {
    return FormatFrame(options_, Sample{options_.wave.ValueAt(values_++), overload});
}

}  // namespace meter_sim
