#pragma once
// The simulated meter: a pseudo-terminal that answers every query with a reply.
//
// How the parts fit: the line's received bytes are cut into queries (query_framer),
// each query takes the next reply from the ReplySource (waveform -> reading_format ->
// fault), and the PacedLine lets the reply's bytes out at the bit rate. Run is a poll
// loop over the pseudo-terminal that ties these together; everything but that loop is
// free of I/O and tested on its own.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "options.h"
#include "paced_line.h"
#include "port_link.h"
#include "pseudo_terminal.h"
#include "query_log.h"
#include "reply_source.h"

namespace meter_sim {

class MeterSim {
public:
    // Opens the pseudo-terminal (and the link and log the options ask for) at once, so
    // that the port can be named before Run starts. Raises core::Error on failure.
    explicit MeterSim(Options options);

    // The name to type into the recorder's settings, relative to /dev: "pts/4".
    std::string PortName() const;

    // Answers queries until stop becomes true or, with vanish_after, until the line has
    // gone away: one second after the last reply, so that the recorder can still read it.
    // May run on another thread than the one that sets stop.
    void Run(std::atomic<bool>& stop);

private:
    using Clock = PacedLine::Clock;

    std::optional<short> WaitForLine(Clock::time_point now);
    // ReceiveQueries and Transmit return whether the recorder still has the port open.
    bool ReceiveQueries(Clock::time_point now);
    bool Transmit(Clock::time_point now);
    void AnswerQuery(Clock::time_point now);
    void KeepFlooding(Clock::time_point now);
    void DropPending();
    bool RepliesUsedUp() const;
    bool LineShouldVanish(Clock::time_point now);

    Options options_;
    PseudoTerminal terminal_;
    std::optional<PortLink> link_;
    QueryLog log_;
    ReplySource replies_;
    PacedLine line_;
    std::string unwritten_;
    std::uint64_t queries_ = 0;
    std::optional<Clock::time_point> vanishAt_;
};

}  // namespace meter_sim
