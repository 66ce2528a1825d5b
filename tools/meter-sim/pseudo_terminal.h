#pragma once
// The simulator's end of a pseudo-terminal; the recorder opens the other end by name.
//
// The simulator does not hold the recorder's end open. While nobody has it open the
// master reports a hang-up (reads fail with EIO, poll gives POLLHUP), and anything
// written to it would wait in the line for the next recorder to open it, which a real
// serial line does not do. So the caller writes only while the line is attached and
// keeps polling through hang-ups: the recorder may close and reopen the port at will.
// Line settings (raw, 8 bits) stay with the pseudo-terminal across those reopens.

#include <string>
#include <string_view>

namespace meter_sim {

class PseudoTerminal {
public:
    // Opens a new pseudo-terminal with a raw line; raises core::Error on failure.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The recorder's end, such as "/dev/pts/4".
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    enum class Transfer { kDone, kHungUp };

    // Appends whatever has arrived (possibly nothing) to received, without waiting.
    Transfer ReadAvailable(std::string& received);

    // Writes what the line takes now from the front of pending and removes it there.
    Transfer WriteSome(std::string& pending);

    // Takes the line away: the recorder's end sees end of file and a hang-up.
    void Close();

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace meter_sim
