#include "core/replay.h"

#include "core/record_format.h"

namespace core {

// The line after a start mark is handled in the same pass, so it is never itself taken as
// a start mark.
void ReplayLines(const RecordLog& log, ReplayTarget& target) {
    bool plotting = false;
    const int last = log.Count() - 1;
    for (int i = 0; i <= last; ++i) {
        std::string line = log.Strings(i);
        if (line == kStartMark) {
            target.NextRecord();
            plotting = true;
            line = log.Strings(++i);
        }
        if (line == kStopMark) plotting = false;
        if (!plotting) continue;
        if (const auto sample = ReadSampleLine(line))
            target.PlotSample(sample->milliseconds, sample->reading + "\n");
    }
}

}  // namespace core
