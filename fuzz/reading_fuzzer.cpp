// Takes arbitrary bytes as a meter reply and a range text through the sampling path: trimming,
// conversion to a percent, the shown percent and the final cut. The percent must be finite, the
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

Outcome Convert(const std::string& s, std::string_view range, char separator) {
    try {
        const float percent = core::ReadingToPercent(s, range, separator);
        Require(std::isfinite(percent), "a converted percent is finite");
        Require(core::YValueText(percent, separator).size() <= kMaxShown,
                "the shown percent has at most 6 bytes");
        return {false, "", std::bit_cast<std::uint32_t>(percent)};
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
    Require(Convert(reading + "\n", range, separator) == live,
            "the replay of a logged reading gives the live sample's percent");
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
    core::TrimReply(value);
    Require(value == Slice(reply, layout::kReadingStart, layout::kTrailStart) +
                         Slice(reply, layout::kFinalStart, reply.npos),
            "the trimmed reply is columns 3 to 9 and 14 on");
    const Outcome live = Convert(value, range, separator);
    core::TrimFinal(value);
    Require(value == Slice(reply, layout::kReadingStart, layout::kTrailStart) +
                         Slice(reply, layout::kReplyWidth, reply.npos),
            "the final cut leaves columns 3 to 9 and 15 on");
    CheckReplayAgrees(reply, live, value, range, separator);
    return 0;
}
