#pragma once
// The simulated meter: a pseudo-terminal (or, for SCPI, a TCP server) that answers every
// query with a reply, or streams frames unasked as a handheld meter does.
//
// How the parts fit: the line's received bytes are cut into queries (query_framer, or
// scpi_lines for SCPI), each query (or each frame time of a streaming meter) takes the next
// reply from the ReplySource (waveform -> frame_format -> fault), and the PacedLine lets the
// reply's bytes out at the bit rate. Run is a poll loop over the port that ties these
// together; everything but that loop is free of I/O and tested on its own.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "options.h"
#include "paced_line.h"
#include "port.h"
#include "port_link.h"
#include "query_log.h"
#include "reply_source.h"
#include "scpi_lines.h"

namespace meter_sim {

class MeterSim {
public:
    // Opens the port (and the link and log the options ask for) at once, so that the port
    // can be named before Run starts. Raises core::Error on failure.
    explicit MeterSim(Options options);

    // The name to type into the recorder's settings, relative to /dev: "pts/4"; with
    // --listen the TCP port number.
    std::string PortName() const;

    // Answers queries until stop becomes true or, with vanish_after, until the line has
    // gone away: one second after the last reply, so that the recorder can still read it.
    // With return_after, a line that has gone comes back after that time instead.
    // May run on another thread than the one that sets stop.
    void Run(std::atomic<bool>& stop);

private:
    using Clock = PacedLine::Clock;

    std::optional<Port::Events> WaitForLine(Clock::time_point now);
    // ReceiveQueries and Transmit return whether the recorder still has the port open.
    bool ReceiveQueries(Clock::time_point now);
    void TakeScpiLines(const std::string& received, Clock::time_point now);
    bool Transmit(Clock::time_point now);
    void AnswerQuery(Clock::time_point now);
    void SendReply(Clock::time_point not_before);
    void KeepSending(Clock::time_point now);
    void DropPending();
    bool RepliesUsedUp() const;
    bool LineShouldVanish(Clock::time_point now);
    bool ComeBack(std::atomic<bool>& stop);

    Options options_;
    std::optional<PortLink> link_;  // made by the port's opening, so declared before it
    std::unique_ptr<Port> port_;
    QueryLog log_;
    ReplySource replies_;
    PacedLine line_;
    ScpiLines scpiLines_;
    std::string unwritten_;
    std::uint64_t queries_ = 0;
    std::uint64_t repliesBeforeReturn_ = 0;
    std::optional<Clock::time_point> nextFrameAt_;
    std::optional<Clock::time_point> vanishAt_;
};

}  // namespace meter_sim
