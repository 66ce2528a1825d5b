#pragma once
// Whoever keeps the record somewhere besides its log (the lab's store): told when a record
// starts, of each sample as the log takes it, and of the span's end, a stop, a pause and a
// resume. It is called in the tick's own step, so it must not wait (on a network, say), and an
// error of its own it tells itself: the record goes on as if nobody listened.

#include <QDateTime>
#include <string>

namespace app {

struct RecordStart {
    QDateTime at;
    std::string spanSeconds;  // the full span, as the record's state keeps it
    std::string rangeText;    // the full range in millivolts, as typed
    char decimalSeparator = '.';
    bool overwrite = false;
    std::string notes;   // the notes as the header keeps them, lines joined by CR LF
    std::string header;  // the header the log took
};

struct RecordSample {
    std::string ticks;  // the elapsed milliseconds, as the sample line has them
    QDateTime at;
    std::string reading;  // as the sample line has it
};

enum class RecordEvent { SpanEnd, Stop, Pause, Resume };

class RecordListener {
public:
    virtual ~RecordListener() = default;
    virtual void RecordStarted(const RecordStart& start) = 0;
    virtual void SampleTaken(const RecordSample& sample) = 0;
    virtual void RecordChanged(RecordEvent event, const QDateTime& at) = 0;
};

}  // namespace app
