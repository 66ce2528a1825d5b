#include "meter_sim.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "pseudo_terminal.h"
#include "query_framer.h"
#include "scpi_format.h"
#include "tcp_server.h"

namespace meter_sim {

namespace {

// Bounds every wait so that a stop request is seen soon.
constexpr std::chrono::milliseconds kLongestWait{50};

// Closing the master throws away what the recorder has not read yet, so the line stays
// this long after the last reply: the recorder reads a reply at its next tick.
constexpr std::chrono::seconds kVanishDelay{1};

using Clock = PacedLine::Clock;

int WaitMilliseconds(std::optional<Clock::time_point> due, Clock::time_point now) {
    if (!due) return static_cast<int>(kLongestWait.count());
    // Rounded up: waking before the byte is due would only spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    return static_cast<int>(
        std::clamp(wait, std::chrono::milliseconds::zero(), kLongestWait).count());
}

std::optional<Clock::time_point> Earlier(std::optional<Clock::time_point> a,
                                         std::optional<Clock::time_point> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

std::unique_ptr<Port> OpenPort(const Options& options, std::optional<PortLink>& link) {
    if (options.listen_port >= 0) return std::make_unique<TcpServer>(options.listen_port);
    auto terminal = std::make_unique<PseudoTerminal>();
    if (!options.link_path.empty()) link.emplace(options.link_path, terminal->SlavePath());
    return terminal;
}

}  // namespace

MeterSim::MeterSim(Options options)
    : options_(std::move(options)),
      port_(OpenPort(options_, link_)),
      log_(options_.count_log_path),
      replies_(options_),
      line_(options_.baud) {}

std::string MeterSim::PortName() const {
    return port_->Name();
}

void MeterSim::Run(std::atomic<bool>& stop) {
    while (!stop) {
        const std::optional<Port::Events> events = WaitForLine(Clock::now());
        if (!events) continue;  // a signal: look at stop again
        const Clock::time_point now = Clock::now();
        bool attached = events->attached;
        if (events->readable) attached = ReceiveQueries(now) && attached;
        if (attached) attached = Transmit(now);
        if (attached) {
            KeepSending(now);
        } else {
            DropPending();
            port_->IdleWhileDetached();
        }
        if (LineShouldVanish(now)) {
            port_->Close();
            if (!ComeBack(stop)) return;
        }
    }
}

std::optional<Port::Events> MeterSim::WaitForLine(Clock::time_point now) {
    if (!unwritten_.empty()) return port_->Wait(true, static_cast<int>(kLongestWait.count()));
    return port_->Wait(false, WaitMilliseconds(Earlier(line_.NextDue(), nextFrameAt_), now));
}

bool MeterSim::ReceiveQueries(Clock::time_point now) {
    std::string received;
    const Port::Transfer transfer = port_->ReadAvailable(received);
    if (options_.protocol == Protocol::kScpi) {
        TakeScpiLines(received, now);
    } else if (!IsStreaming(options_.protocol)) {
        for (std::size_t n = CountQueries(received, options_.terminator); n > 0; --n)
            AnswerQuery(now);
    }
    return transfer == Port::Transfer::kDone;
}

void MeterSim::TakeScpiLines(const std::string& received, Clock::time_point now) {
    for (const std::string& line : scpiLines_.Take(received)) {
        switch (ClassifyScpiLine(line)) {
            case ScpiLine::kSetup:
                log_.RecordSetup(line);
                break;
            case ScpiLine::kIdentify:
                log_.Record(++queries_);
                line_.Send(ScpiIdentificationLine(), now);
                break;
            case ScpiLine::kMeasure:
                AnswerQuery(now);
                break;
            case ScpiLine::kEmpty:
                break;
        }
    }
}

void MeterSim::AnswerQuery(Clock::time_point now) {
    log_.Record(++queries_);
    // A flooding meter sends regardless of queries; a meter about to vanish sends nothing.
    if (options_.fault == Fault::kFlood || RepliesUsedUp()) return;
    SendReply(now + std::chrono::milliseconds(options_.delay_ms));
}

void MeterSim::SendReply(Clock::time_point not_before) {
    std::string reply = replies_.Next();
    const bool split = options_.fault == Fault::kSplit && replies_.LastWasFaulty();
    for (ReplyPiece& piece : PiecesOf(std::move(reply), split))
        line_.Send(std::move(piece.bytes), not_before + piece.delay);
}

void MeterSim::KeepSending(Clock::time_point now) {
    if (RepliesUsedUp() || !line_.Idle() || !unwritten_.empty()) return;
    if (options_.fault == Fault::kFlood) {
        SendReply(now);
        return;
    }
    if (!IsStreaming(options_.protocol)) return;
    // A meter that streams sends at its own pace from the moment the line is there.
    if (!nextFrameAt_) nextFrameAt_ = now;
    if (now < *nextFrameAt_) return;
    SendReply(now);
    nextFrameAt_ = std::max(*nextFrameAt_ + FramePeriod(options_.protocol), now);
}

bool MeterSim::Transmit(Clock::time_point now) {
    unwritten_ += line_.TakeDue(now);
    return port_->WriteSome(unwritten_) == Port::Transfer::kDone;
}

void MeterSim::DropPending() {
    // What was still to be sent would reach the next recorder to open the port as stale
    // bytes; a real line loses them.
    line_.Drop();
    unwritten_.clear();
    scpiLines_.Clear();
    nextFrameAt_.reset();
}

bool MeterSim::RepliesUsedUp() const {
    return options_.vanish_after > 0 && replies_.Count() - repliesBeforeReturn_ >=
                                            static_cast<std::uint64_t>(options_.vanish_after);
}

bool MeterSim::LineShouldVanish(Clock::time_point now) {
    if (!vanishAt_ && RepliesUsedUp() && line_.Idle() && unwritten_.empty()) {
        vanishAt_ = now + kVanishDelay;
    }
    return vanishAt_ && now >= *vanishAt_;
}

bool MeterSim::ComeBack(std::atomic<bool>& stop) {
    if (options_.return_after_ms == 0) return false;
    const Clock::time_point back =
        Clock::now() + std::chrono::milliseconds(options_.return_after_ms);
    while (!stop && Clock::now() < back)
        std::this_thread::sleep_for(std::min<Clock::duration>(kLongestWait, back - Clock::now()));
    if (stop || !port_->Reopen()) return false;
    DropPending();
    vanishAt_.reset();
    repliesBeforeReturn_ = replies_.Count();
    return true;
}

}  // namespace meter_sim
