#include "reply_source.h"

#include "fault.h"
#include "reading_format.h"

namespace meter_sim {

std::string ReplySource::Next() {
    const double value = options_.wave.ValueAt(count_);
    ++count_;
    const std::string reply = FormatReply(options_.lead, value, options_.decimals, options_.trail);
    if (!IsFaultyReply(count_, options_.fault_every)) return reply;
    return ApplyFault(options_.fault, reply, static_cast<std::uint32_t>(count_));
}

}  // namespace meter_sim
