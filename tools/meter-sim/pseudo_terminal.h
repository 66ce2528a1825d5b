#pragma once
// The simulator's end of a pseudo-terminal; the recorder opens the other end by name.
//
// The simulator does not hold the recorder's end open. While nobody has it open the
// master reports a hang-up (reads fail with EIO, poll gives POLLHUP), and anything
// written to it would wait in the line for the next recorder to open it, which a real
// serial line does not do. So the caller writes only while the line is attached and
// keeps polling through hang-ups: the recorder may close and reopen the port at will.
// Line settings (raw, 8 bits) stay with the pseudo-terminal across those reopens.

#include <optional>
#include <string>

#include "port.h"

namespace meter_sim {

class PseudoTerminal : public Port {
public:
    // Opens a new pseudo-terminal with a raw line; raises core::Error on failure.
    PseudoTerminal();
    ~PseudoTerminal() override;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The recorder's end, such as "/dev/pts/4".
    const std::string& SlavePath() const { return slavePath_; }

    // The recorder's end relative to /dev: "pts/4".
    std::string Name() const override;
    std::optional<Events> Wait(bool want_write, int timeout_ms) override;
    void IdleWhileDetached() override;
    Transfer ReadAvailable(std::string& received) override;
    Transfer WriteSome(std::string& pending) override;
    void Close() override;

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace meter_sim
