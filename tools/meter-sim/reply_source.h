#pragma once
// The replies the simulated meter sends, in order: the waveform's next value, formatted in
// the chosen protocol, then spoilt when it is one of the faulty replies.

#include <cstdint>
#include <string>
#include <utility>

#include "options.h"

namespace meter_sim {

class ReplySource {
public:
    explicit ReplySource(Options options) : options_(std::move(options)) {}

    // The bytes of the next reply (empty for a silent one).
    std::string Next();

    // How many replies Next has made.
    std::uint64_t Count() const { return count_; }

    // Whether the reply Next made last is a faulty one: the sender splits a faulty reply
    // under the split fault.
    bool LastWasFaulty() const { return lastFaulty_; }

private:
    std::string FrameOfNextValue(bool overload);

    Options options_;
    std::uint64_t count_ = 0;
    std::uint64_t values_ = 0;  // more than count_ once double has sent two replies as one
    bool lastFaulty_ = false;
};

}  // namespace meter_sim
