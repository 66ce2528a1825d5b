#pragma once
// When a line that went away while recording is tried again, and when its loss is told.
//
// A loss is told once, when it is first seen; the port is then tried again at once and after
// that at most once a second of the tick count, until an attempt brings the line back or the
// port is opened anew by other means. A line opened again is back for the attempts, but the
// loss ends only once the meter is heard on it: a port name that another device takes for a
// while (another pseudo-terminal, an adapter still going away) opens and goes again within
// the same loss, unreported. The tick count wraps; the spacing is measured modulo 2^32.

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
    // The line is open again: no further attempt.
    void LineBack() { down_ = false; }
    // The meter was heard on the line since it was opened again: the loss is over.
    void MeterHeard() { told_ = false; }
    // The port was opened anew for a record: nothing is down and no loss is going on.
    void Reset() { down_ = told_ = false; }
    bool Down() const { return down_; }

private:
    bool down_ = false;
    bool told_ = false;
    core::Ticks lastAttempt_ = 0;
};

}  // namespace serial
