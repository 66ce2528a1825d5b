#include "serial/reconnect_policy.h"

namespace serial {

bool ReconnectPolicy::LossSeen(core::Ticks now) {
    if (!down_) {
        down_ = true;
        // The first attempt is due at once.
        lastAttempt_ = core::TickSub(now, static_cast<core::Ticks>(kRetryMs));
    }
    if (told_) return false;
    told_ = true;
    return true;
}

bool ReconnectPolicy::AttemptDue(core::Ticks now) {
    if (!down_ || static_cast<std::uint32_t>(core::TickSub(now, lastAttempt_)) < kRetryMs)
        return false;
    lastAttempt_ = now;
    return true;
}

}  // namespace serial
