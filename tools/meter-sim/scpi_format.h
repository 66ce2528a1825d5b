#pragma once
// What the simulated SCPI meter says: replies as LF-terminated lines.
//
// A reading is in volts (the wave's millivolts / 1000), in the NR3 form with a sign, one
// digit before the point, eight after it and a signed exponent of at least two digits, in
// the C locale whatever the user's: 12.34 mV is "+1.23400000E-02". An overload is the
// standard's overflow value "+9.9E37".

#include <string>
#include <string_view>

#include "autorange.h"

namespace meter_sim {

// The reading line for a sample, LF included.
std::string ScpiReadingLine(Sample sample);

// The answer to *IDN?, LF included.
std::string ScpiIdentificationLine();

// How the meter takes a line it received (its CR LF or LF already taken off).
enum class ScpiLine { kEmpty, kSetup, kIdentify, kMeasure };

// A line without "?" sets the meter up and has no answer; "*IDN?" (in any case) asks who the
// meter is; any other query is answered with a reading.
ScpiLine ClassifyScpiLine(std::string_view line);

}  // namespace meter_sim
