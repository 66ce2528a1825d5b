#pragma once
// The bytes the meter sends for one sample, in the protocol the options choose.
//
// The wave's values are millivolts for every protocol: the standard reply shows them as they
// are (its columns are the user's), the SCPI line in volts, the chips' frames in the range
// their autorange picks. An overload shows as the standard reply's all nines, SCPI's
// +9.9E37 and the chips' OL.

#include <string>

#include "autorange.h"
#include "options.h"

namespace meter_sim {

std::string FormatFrame(const Options& options, Sample sample);

}  // namespace meter_sim
