#pragma once
// The clock a record reads: the tick count its samples are timed by, the time of day its
// window shows and its record header keeps, and the wall-clock time a listener of the record
// (the lab's store) gives each sample.

#include <QDateTime>
#include <QTime>

#include "core/tick_clock.h"

namespace app {

class Clock : public core::TickClock {
public:
    virtual QTime TimeOfDay() = 0;
    virtual QDateTime NowDateTime() = 0;
};

// The system's: CLOCK_MONOTONIC milliseconds, and the local time of day and date.
class SystemClock final : public Clock {
public:
    core::Ticks Now() override { return ticks_.Now(); }
    QTime TimeOfDay() override { return QTime::currentTime(); }
    QDateTime NowDateTime() override { return QDateTime::currentDateTimeUtc(); }

private:
    core::SystemTickClock ticks_;
};

}  // namespace app
