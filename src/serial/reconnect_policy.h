#pragma once
// When a line that went away while recording is tried again, and when its loss is told.
//
// A loss is told once, when it is first seen; the port is then tried again at once and after
// that at most once a second of the tick count, until an attempt brings the line back or the
// port is opened anew by other means. The tick count wraps; the spacing is measured modulo 2^32.

#include <cstdint>

#include "core/tick_clock.h"

namespace serial {

class ReconnectPolicy {
public:
    static constexpr std::uint32_t kRetryMs = 1000;

    // The line was found lost at now. True when this starts a loss, which is then told once.
    bool LossSeen(core::Ticks now);
    // True when the line is down and an attempt is due at now; the attempt counts from now.
    bool AttemptDue(core::Ticks now);
    // The line is back, or the port was opened anew: nothing is down any more.
    void LineBack() { down_ = false; }
    bool Down() const { return down_; }

private:
    bool down_ = false;
    core::Ticks lastAttempt_ = 0;
};

}  // namespace serial
