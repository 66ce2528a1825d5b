#pragma once
// The replies the simulated meter sends, in order: the waveform's next value,
// formatted, then spoilt when it is one of the faulty replies.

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

private:
    Options options_;
    std::uint64_t count_ = 0;
};

}  // namespace meter_sim
