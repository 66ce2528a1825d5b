#pragma once
// The meter's transmit line: bytes leave one at a time at the line's bit rate.
//
// Each character takes 10 bit times (start bit, 7 data bits, 2 stop bits), so at
// 1200 bit/s one character is done every 1/120 s. A byte is handed out when its last
// bit has gone, so a 14-character reply is complete 14 character times after it began.
// A reply starts at its own earliest time or when the line is free, whichever is later.
// At rate 0 the line has no pacing: bytes are handed out as soon as they may start.
// Time is given by the caller, so the pacing can be checked without a clock.

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace meter_sim {

class PacedLine {
public:
    using Clock = std::chrono::steady_clock;

    explicit PacedLine(int bits_per_second);

    // Queues bytes that may start at not_before.
    void Send(std::string bytes, Clock::time_point not_before);

    // The bytes whose transmission has ended by now, in order.
    std::string TakeDue(Clock::time_point now);

    // When the next byte will be done; nothing when the line is idle.
    std::optional<Clock::time_point> NextDue() const;

    bool Idle() const { return queue_.empty(); }

    // Forgets everything not yet handed out.
    void Drop() { queue_.clear(); }

private:
    struct Pending {
        std::string bytes;
        Clock::time_point not_before;
        std::size_t sent = 0;
    };

    Clock::time_point FrontDue() const;

    Clock::duration characterTime_;
    std::deque<Pending> queue_;
    Clock::time_point lineFree_{};
};

}  // namespace meter_sim
