#pragma once
// The clock a record reads: the tick count its samples are timed by, and the time of day its
// window shows and its record header keeps.

#include <QTime>

#include "core/tick_clock.h"

namespace app {

class Clock : public core::TickClock {
public:
    virtual QTime TimeOfDay() = 0;
};

// The system's: CLOCK_MONOTONIC milliseconds, and the local time of day.
class SystemClock final : public Clock {
public:
    core::Ticks Now() override { return ticks_.Now(); }
    QTime TimeOfDay() override { return QTime::currentTime(); }

private:
    core::SystemTickClock ticks_;
};

}  // namespace app
