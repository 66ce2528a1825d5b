#include "frame_format.h"

#include <limits>

#include "es51922_frame.h"
#include "fs9721_frame.h"
#include "fs9922_frame.h"
#include "reading_format.h"
#include "scpi_format.h"

namespace meter_sim {

std::string FormatFrame(const Options& options, Sample sample) {
    switch (options.protocol) {
        case Protocol::kScpi:
            return ScpiReadingLine(sample);
        case Protocol::kFs9721:
            return Fs9721Frame(sample);
        case Protocol::kFs9922:
            return Fs9922Frame(sample);
        case Protocol::kEs51922:
            return Es51922Frame(sample);
        case Protocol::kStandard:
            break;
    }
    // Beyond what the columns hold, which they show as all nines.
    const double value = sample.overload ? std::numeric_limits<double>::max() : sample.millivolts;
    return FormatReply(options.lead, value, options.decimals, options.trail);
}

}  // namespace meter_sim
