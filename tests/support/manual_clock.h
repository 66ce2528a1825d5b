#pragma once
// A record's clock that a test, probe or benchmark moves by hand: the tick count of a
// ManualTickClock, and a time of day and a wall-clock time that, once set, move with it. Unset,
// each is the system's.

#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <optional>

#include "session/clock.h"
#include "support/manual_tick_clock.h"

namespace testing_support {

class ManualClock : public app::Clock {
public:
    explicit ManualClock(std::uint32_t counter = 0) : ticks_(counter) {}
    core::Ticks Now() override { return ticks_.Now(); }
    QTime TimeOfDay() override { return timeOfDay.value_or(QTime::currentTime()); }
    QDateTime NowDateTime() override { return dateTime.value_or(QDateTime::currentDateTimeUtc()); }
    // Stands the tick count anywhere; no time passes for the time of day.
    void Set(std::uint32_t counter) { ticks_.Set(counter); }
    // Time passes: the tick count and the time of day move on by ms.
    void Advance(std::uint32_t ms) {
        ticks_.Advance(ms);
        if (timeOfDay) timeOfDay = timeOfDay->addMSecs(static_cast<int>(ms % kMsPerDay));
        if (dateTime) dateTime = dateTime->addMSecs(ms);
    }

    // The time of day at the tick count in force.
    std::optional<QTime> timeOfDay;
    // The wall-clock time at the tick count in force.
    std::optional<QDateTime> dateTime;

private:
    static constexpr std::uint32_t kMsPerDay = 24 * 60 * 60 * 1000;

    ManualTickClock ticks_;
};

}  // namespace testing_support
