#pragma once
// The meter's end of its line, whatever carries it: a pseudo-terminal or a TCP server.
//
// The recorder attaches and detaches at will (opens and closes the port, connects and
// disconnects); bytes are read and written only while it is attached.

#include <optional>
#include <string>

namespace meter_sim {

class Port {
public:
    virtual ~Port() = default;

    // What the user types into the recorder: "pts/4", or a TCP port number.
    virtual std::string Name() const = 0;

    struct Events {
        bool readable = false;
        bool attached = false;
    };

    // Waits at most timeout_ms for bytes to read (or for room to write, with
    // want_write); nothing when a signal cut the wait short.
    virtual std::optional<Events> Wait(bool want_write, int timeout_ms) = 0;

    // Waits a little before the next Wait while nobody is attached, where Wait would not.
    virtual void IdleWhileDetached() {}

    enum class Transfer { kDone, kHungUp };

    // Appends whatever has arrived (possibly nothing) to received, without waiting.
    virtual Transfer ReadAvailable(std::string& received) = 0;

    // Writes what the line takes now from the front of pending and removes it there.
    virtual Transfer WriteSome(std::string& pending) = 0;

    // Takes the line away: the recorder sees end of file and a hang-up.
    virtual void Close() = 0;

    // Brings a closed line back under the same name; false when this line cannot.
    virtual bool Reopen() { return false; }
};

}  // namespace meter_sim
