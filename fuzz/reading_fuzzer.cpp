// Takes arbitrary bytes as a meter reply and a range text through the sampling path's
// conversion: the percent, the shown percent and the kept reading. The percent must be finite, the
// shown text at most 6 bytes, the trimmed texts the fixed columns of the reply, and the replay
// of the logged reading must give what the live sample gave.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/reading.h"
#include "core/reply_layout.h"
#include "require.h"

namespace {

using fuzz::Require;
namespace layout = core::reply_layout;

constexpr std::size_t kMaxShown = 6;

// Bytes from..to-1 of text, as far as it reaches.
std::string Slice(std::string_view text, std::size_t from, std::size_t to) {
    if (from >= text.size()) return "";
    return std::string(text.substr(from, to - from));
}

struct Outcome {
    bool raised = false;
    std::string message;
    std::uint32_t percentBits = 0;

    bool operator==(const Outcome&) const = default;
};

template <typename Conversion>
Outcome OutcomeOf(Conversion convert) {
    try {
        const core::ConvertedReading converted = convert();
        Require(std::isfinite(converted.Percent()), "a converted percent is finite");
        Require(converted.YValueText().size() <= kMaxShown,
                "the shown percent has at most 6 bytes");
        return {false, "", std::bit_cast<std::uint32_t>(converted.Percent())};
    } catch (const core::Error& error) {
        return {true, error.what(), 0};
    }
}

// The live sample hands the conversion the reading and the reply's final character, the replay
// the same reading and a line feed. The two agree unless that final character is a point (the
// reading may have none) or a zero (the leading-zero removal may reach it).
void CheckReplayAgrees(std::string_view reply, const Outcome& live, const std::string& reading,
                       std::string_view range, char separator) {
    if (reply.size() != layout::kReplyWidth || reply.back() == '.' || reply.back() == '0') return;
    const Outcome replayed =
        OutcomeOf([&] { return core::ConvertReading(reading + "\n", range, separator); });
    Require(replayed == live, "the replay of a logged reading gives the live sample's percent");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = data[0] & 1 ? ',' : '.';
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The reply ends at its first zero byte, as the serial read gives it; the range follows.
    const std::size_t zero = rest.find('\0');
    const std::string_view reply = rest.substr(0, zero);
    const std::string_view range = zero == rest.npos ? "" : rest.substr(zero + 1);

    std::string value(reply);
    const Outcome live = OutcomeOf([&] { return core::ConvertReply(value, range, separator); });
    const std::string reading = Slice(reply, layout::kReadingStart, layout::kTrailStart);
    if (live.raised) {
        Require(value == reading + Slice(reply, layout::kFinalStart, reply.npos),
                "a reply that failed to convert is left as columns 3 to 9 and 14 on");
    } else {
        const std::string kept = reading + Slice(reply, layout::kReplyWidth, reply.npos);
        Require(value == kept.substr(0, kept.find_first_of("\r\n")),
                "the kept reading is columns 3 to 9 and 15 on, up to the first line break");
    }
    CheckReplayAgrees(reply, live, reading, range, separator);
    return 0;
}
