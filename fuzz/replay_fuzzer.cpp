// Replays an arbitrary loaded log. Every sample handed to the chart must carry its reading with
// a line feed behind it and convert to a finite percent, and every start mark that is not the
// line right after a counted one must advance the record once.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/reading.h"
#include "core/record_log.h"
#include "core/replay.h"
#include "log_model.h"
#include "memory_file.h"
#include "require.h"

namespace {

using fuzz::Require;

class CountingTarget : public core::ReplayTarget {
public:
    void NextRecord() override { ++records_; }

    void PlotSample(std::int32_t, const std::string& readingWithLf) override {
        Require(readingWithLf.ends_with('\n'), "a replayed reading ends in a line feed");
        const float percent = core::ConvertReading(readingWithLf, "10", '.').Percent();
        Require(std::isfinite(percent), "a replayed reading gives a finite percent");
    }

    int Records() const { return records_; }

private:
    int records_ = 0;
};

// Lines exactly "@", skipping the line after each one counted.
int StartMarks(std::string_view text) {
    const auto lines = fuzz::SplitLines(text);
    int marks = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "@") continue;
        ++marks;
        ++i;
    }
    return marks;
}

bool IsIntegerMessage(std::string_view message) {
    return message.starts_with('\'') && message.ends_with("' は数値ではありません");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    file.Write(std::string_view(reinterpret_cast<const char*>(data), size));
    core::RecordLog log;
    log.LoadFromFile(file.Path());

    CountingTarget target;
    const int marks = StartMarks(log.Text());
    try {
        core::ReplayLines(log, target);
    } catch (const core::ConversionError& error) {
        // A ticks text that is not an integer ends the replay at its line.
        Require(IsIntegerMessage(error.what()), "the replay stops with the integer message");
        Require(target.Records() <= marks, "a stopped replay counts no extra records");
        return 0;
    }
    Require(target.Records() == marks, "every counted start mark advances the record once");
    return 0;
}
