#include "meter_sim.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace meter_sim {

namespace {

// Bounds every wait so that a stop request is seen soon.
constexpr std::chrono::milliseconds kLongestWait{50};
// Poll reports a hang-up at once and again and again; this spaces the checks out while
// no recorder has the port open.
constexpr std::chrono::milliseconds kDetachedPause{20};

// Closing the master throws away what the recorder has not read yet, so the line stays
// this long after the last reply: the recorder reads a reply at its next tick.
constexpr std::chrono::seconds kVanishDelay{1};

constexpr std::string_view kDevicePrefix = "/dev/";

int WaitMilliseconds(std::optional<PacedLine::Clock::time_point> due,
                     PacedLine::Clock::time_point now) {
    if (!due) return static_cast<int>(kLongestWait.count());
    // Rounded up: waking before the byte is due would only spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    return static_cast<int>(
        std::clamp(wait, std::chrono::milliseconds::zero(), kLongestWait).count());
}

}  // namespace

MeterSim::MeterSim(Options options)
    : options_(std::move(options)),
      log_(options_.count_log_path),
      replies_(options_),
      line_(options_.baud) {
    if (!options_.link_path.empty()) link_.emplace(options_.link_path, terminal_.SlavePath());
}

std::string MeterSim::PortName() const {
    const std::string& path = terminal_.SlavePath();
    return path.starts_with(kDevicePrefix) ? path.substr(kDevicePrefix.size()) : path;
}

void MeterSim::Run(std::atomic<bool>& stop) {
    while (!stop) {
        const std::optional<short> events = WaitForLine(Clock::now());
        if (!events) continue;  // a signal: look at stop again
        const Clock::time_point now = Clock::now();
        bool attached = !(*events & POLLHUP);
        if (*events & POLLIN) attached = ReceiveQueries(now) && attached;
        if (attached) attached = Transmit(now);
        if (attached) {
            KeepFlooding(now);
        } else {
            DropPending();
            std::this_thread::sleep_for(kDetachedPause);
        }
        if (LineShouldVanish(now)) {
            terminal_.Close();
            return;
        }
    }
}

std::optional<short> MeterSim::WaitForLine(Clock::time_point now) {
    pollfd line{terminal_.MasterFd(), POLLIN, 0};
    int timeout = WaitMilliseconds(line_.NextDue(), now);
    if (!unwritten_.empty()) {
        line.events |= POLLOUT;
        timeout = static_cast<int>(kLongestWait.count());
    }
    if (::poll(&line, 1, timeout) < 0) return std::nullopt;
    return line.revents;
}

bool MeterSim::ReceiveQueries(Clock::time_point now) {
    std::string received;
    const PseudoTerminal::Transfer transfer = terminal_.ReadAvailable(received);
    for (std::size_t n = CountQueries(received, options_.terminator); n > 0; --n) {
        AnswerQuery(now);
    }
    return transfer == PseudoTerminal::Transfer::kDone;
}

void MeterSim::AnswerQuery(Clock::time_point now) {
    log_.Record(++queries_);
    // A flooding meter sends regardless of queries; a meter about to vanish sends nothing.
    if (options_.fault == Fault::kFlood || RepliesUsedUp()) return;
    line_.Send(replies_.Next(), now + std::chrono::milliseconds(options_.delay_ms));
}

void MeterSim::KeepFlooding(Clock::time_point now) {
    if (options_.fault == Fault::kFlood && !RepliesUsedUp() && line_.Idle() && unwritten_.empty()) {
        line_.Send(replies_.Next(), now);
    }
}

bool MeterSim::Transmit(Clock::time_point now) {
    unwritten_ += line_.TakeDue(now);
    return terminal_.WriteSome(unwritten_) == PseudoTerminal::Transfer::kDone;
}

void MeterSim::DropPending() {
    // What was still to be sent would reach the next recorder to open the port as stale
    // bytes; a real line loses them.
    line_.Drop();
    unwritten_.clear();
}

bool MeterSim::RepliesUsedUp() const {
    return options_.vanish_after > 0 &&
           replies_.Count() >= static_cast<std::uint64_t>(options_.vanish_after);
}

bool MeterSim::LineShouldVanish(Clock::time_point now) {
    if (!vanishAt_ && RepliesUsedUp() && line_.Idle() && unwritten_.empty()) {
        vanishAt_ = now + kVanishDelay;
    }
    return vanishAt_ && now >= *vanishAt_;
}

}  // namespace meter_sim
