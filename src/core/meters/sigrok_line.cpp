#include "core/meters/sigrok_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/meters/decimal_text.h"
#include "core/meters/displayed_number.h"

namespace core {
namespace {

constexpr std::string_view kChannelEnd = ": ";
constexpr int kMilliShift = 3;

struct Prefix {
    std::string_view text;
    int exponent;
};

// The prefixes it prints, femto to tera.
constexpr std::array<Prefix, 9> kPrefixes = {{{"f", -15},
                                              {"p", -12},
                                              {"n", kNano},
                                              {"µ", kMicro},
                                              {"m", kMilli},
                                              {"k", kKilo},
                                              {"M", kMega},
                                              {"G", 9},
                                              {"T", 12}}};

// The units a prefix may stand before; any other word is a unit as it is.
constexpr std::array<std::string_view, 14> kPrefixedUnits = {"V", "A",  "Ω",  "F", "H", "Hz", "s",
                                                             "W", "VA", "Wh", "g", "N", "S",  "K"};

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The unit word split into its base unit and its prefix's power of ten.
std::pair<std::string, int> SplitUnit(std::string_view word) {
    for (const Prefix& prefix : kPrefixes) {
        if (!word.starts_with(prefix.text)) continue;
        const std::string_view rest = word.substr(prefix.text.size());
        for (const std::string_view unit : kPrefixedUnits)
            if (rest == unit) return {std::string(rest), prefix.exponent};
    }
    return {std::string(word), 0};
}

MeterValue::Coupling CouplingAmong(const std::vector<std::string_view>& words) {
    bool ac = false, dc = false;
    for (std::size_t k = 2; k < words.size(); ++k) {
        ac = ac || words[k] == "AC";
        dc = dc || words[k] == "DC";
    }
    return CouplingOf(ac, dc);
}

}  // namespace

MeterValue ParseSigrokLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const std::size_t channelEnd = line.find(kChannelEnd);
    if (channelEnd == std::string_view::npos || channelEnd == 0) return UnreadableValue();
    const std::vector<std::string_view> words = Words(line.substr(channelEnd + kChannelEnd.size()));
    if (words.empty()) return UnreadableValue();
    const auto [unit, prefix] =
        words.size() > 1 ? SplitUnit(words[1]) : std::pair{std::string(), 0};
    if (words[0] == "inf" || words[0] == "-inf") return OverloadValue(unit);
    const std::optional<double> milli = ScaledDecimal(words[0], prefix + kMilliShift);
    if (!milli) return UnreadableValue();
    return {MeterValue::State::kNumber, *milli, unit, CouplingAmong(words)};
}

}  // namespace core
