#pragma once
// Replay of a record log: finds each record between its start mark "@" and stop mark "$"
// and hands every sample line that passes the filters to a target that draws it.

#include <cstdint>
#include <string>

#include "core/record_log.h"

namespace core {

class ReplayTarget {
public:
    virtual ~ReplayTarget() = default;
    // A start mark: the record that follows takes the next pen colour.
    virtual void NextRecord() = 0;
    // A sample line: its elapsed milliseconds, and its reading with a line feed appended.
    virtual void PlotSample(std::int32_t milliseconds, const std::string& readingWithLf) = 0;
};

// One pass over the log's lines. A ticks text that is not an integer raises the conversion
// error naming it and ends the replay at that line.
void ReplayLines(const RecordLog& log, ReplayTarget& target);

}  // namespace core
