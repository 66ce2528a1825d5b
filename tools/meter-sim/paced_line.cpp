#include "paced_line.h"

#include <algorithm>

namespace meter_sim {

namespace {

constexpr int kBitsPerCharacter = 10;

PacedLine::Clock::duration CharacterTime(int bits_per_second) {
    if (bits_per_second <= 0) return PacedLine::Clock::duration::zero();
    return PacedLine::Clock::duration(std::chrono::seconds(kBitsPerCharacter)) / bits_per_second;
}

}  // namespace

PacedLine::PacedLine(int bits_per_second) : characterTime_(CharacterTime(bits_per_second)) {}

void PacedLine::Send(std::string bytes, Clock::time_point not_before) {
    if (!bytes.empty()) queue_.push_back(Pending{std::move(bytes), not_before});
}

PacedLine::Clock::time_point PacedLine::FrontDue() const {
    const Pending& front = queue_.front();
    const Clock::time_point start =
        front.sent == 0 ? std::max(front.not_before, lineFree_) : lineFree_;
    return start + characterTime_;
}

std::string PacedLine::TakeDue(Clock::time_point now) {
    std::string due;
    while (!queue_.empty() && FrontDue() <= now) {
        lineFree_ = FrontDue();
        Pending& front = queue_.front();
        due += front.bytes[front.sent++];
        if (front.sent == front.bytes.size()) queue_.pop_front();
    }
    return due;
}

std::optional<PacedLine::Clock::time_point> PacedLine::NextDue() const {
    if (queue_.empty()) return std::nullopt;
    return FrontDue();
}

}  // namespace meter_sim
