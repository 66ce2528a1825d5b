#pragma once
// The simulator's settings, as the command line gives them.

#include <string>
#include <vector>

#include "fault.h"
#include "protocol.h"
#include "query_framer.h"
#include "waveform.h"

namespace meter_sim {

struct Options {
    Protocol protocol = Protocol::kStandard;
    Terminator terminator = Terminator::kNone;
    int baud = 1200;  // 0: no pacing; without --baud, the protocol's own (DefaultBaud)
    int delay_ms = 0;
    Waveform wave = Waveform::Constant(12.34);
    int decimals = 2;  // already clamped to what fits the reading
    std::string lead = "DC";
    std::string trail = " mV ";
    Fault fault = Fault::kNone;
    int fault_every = 1;
    int vanish_after = 0;        // 0: never
    int return_after_ms = 0;     // 0: a server that has gone stays away
    int listen_port = -1;        // -1: a pseudo-terminal; 0: any free port
    std::string link_path;       // empty: no link
    std::string count_log_path;  // empty: no log
    bool show_help = false;
};

// The options in args (the program name left out). Raises core::Error for an unknown
// option, a missing value, a value that does not fit its option or options that do not go
// together. --listen serves SCPI: it implies --protocol scpi and takes no other.
Options ParseOptions(const std::vector<std::string>& args);

// What --help prints.
std::string HelpText();

}  // namespace meter_sim
