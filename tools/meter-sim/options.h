#pragma once
// The simulator's settings, as the command line gives them.

#include <string>
#include <vector>

#include "fault.h"
#include "query_framer.h"
#include "waveform.h"

namespace meter_sim {

struct Options {
    Terminator terminator = Terminator::kNone;
    int baud = 1200;  // 0: no pacing
    int delay_ms = 0;
    Waveform wave = Waveform::Constant(12.34);
    int decimals = 2;  // already clamped to what fits the reading
    std::string lead = "DC";
    std::string trail = " mV ";
    Fault fault = Fault::kNone;
    int fault_every = 1;
    int vanish_after = 0;        // 0: never
    std::string link_path;       // empty: no link
    std::string count_log_path;  // empty: no log
    bool show_help = false;
};

// The options in args (the program name left out). Raises core::Error for an unknown
// option, a missing value or a value that does not fit its option.
Options ParseOptions(const std::vector<std::string>& args);

// What --help prints.
std::string HelpText();

}  // namespace meter_sim
