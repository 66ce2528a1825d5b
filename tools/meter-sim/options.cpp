#include "options.h"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "core/error.h"
#include "core/reply_layout.h"
#include "number_text.h"
#include "reading_format.h"

namespace meter_sim {

namespace {

constexpr int kLargestPort = 65535;

// Each setter is given the option's name for its error messages.
using Setter = std::function<void(Options&, const std::string&, std::string_view)>;

std::string FixedWidth(const std::string& text, std::size_t width, std::string_view what) {
    if (text.size() != width) {
        throw core::Error(std::string(what) + " must be exactly " + std::to_string(width) +
                          " characters");
    }
    return text;
}

template <typename Named>
Named FromName(std::optional<Named> named, const std::string& text, std::string_view what) {
    if (!named) throw core::Error(std::string(what) + ": unknown value \"" + text + "\"");
    return *named;
}

const std::map<std::string, Setter, std::less<>>& Setters() {
    using V = const std::string&;
    using N = std::string_view;
    static const std::map<std::string, Setter, std::less<>> setters{
        {"--protocol",
         [](Options& o, V v, N n) { o.protocol = FromName(ProtocolFromName(v), v, n); }},
        {"--listen",
         [](Options& o, V v, N n) { o.listen_port = ParseInteger(v, n, 0, kLargestPort); }},
        {"--return-after", [](Options& o, V v, N n) { o.return_after_ms = ParseInteger(v, n, 0); }},
        {"--terminator",
         [](Options& o, V v, N n) { o.terminator = FromName(TerminatorFromName(v), v, n); }},
        {"--baud", [](Options& o, V v, N n) { o.baud = ParseInteger(v, n, 0); }},
        {"--delay", [](Options& o, V v, N n) { o.delay_ms = ParseInteger(v, n, 0); }},
        {"--wave", [](Options& o, V v, N) { o.wave = Waveform::Parse(v); }},
        {"--decimals",
         [](Options& o, V v, N n) {
             o.decimals = ClampDecimals(ParseInteger(v, n, std::numeric_limits<int>::min()));
         }},
        {"--lead",
         [](Options& o, V v, N n) { o.lead = FixedWidth(v, core::reply_layout::kLeadWidth, n); }},
        {"--trail",
         [](Options& o, V v, N n) { o.trail = FixedWidth(v, core::reply_layout::kTrailWidth, n); }},
        {"--fault", [](Options& o, V v, N n) { o.fault = FromName(FaultFromName(v), v, n); }},
        {"--fault-every", [](Options& o, V v, N n) { o.fault_every = ParseInteger(v, n, 1); }},
        {"--vanish-after", [](Options& o, V v, N n) { o.vanish_after = ParseInteger(v, n, 0); }},
        {"--link", [](Options& o, V v, N) { o.link_path = v; }},
        {"--count-log", [](Options& o, V v, N) { o.count_log_path = v; }},
    };
    return setters;
}

// "--name=value" or "--name value".
struct Argument {
    std::string name;
    std::optional<std::string> value;
};

Argument SplitArgument(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

using Given = std::set<std::string, std::less<>>;

// Settles what depends on more than one option.
void CheckTogether(Options& options, const Given& given) {
    if (options.listen_port >= 0) {
        if (given.contains("--protocol") && options.protocol != Protocol::kScpi)
            throw core::Error("--listen serves SCPI only");
        if (!options.link_path.empty()) throw core::Error("--link needs a pseudo-terminal");
        options.protocol = Protocol::kScpi;
    } else if (options.return_after_ms > 0) {
        throw core::Error("--return-after needs --listen");
    }
    if (!given.contains("--baud"))
        options.baud = options.listen_port >= 0 ? 0 : DefaultBaud(options.protocol);
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    Given given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        Argument argument = SplitArgument(args[i]);
        if (argument.name == "--help" && !argument.value) {
            options.show_help = true;
            continue;
        }
        const auto setter = Setters().find(argument.name);
        if (setter == Setters().end()) throw core::Error("unknown option \"" + args[i] + "\"");
        if (!argument.value) {
            if (++i == args.size()) throw core::Error(argument.name + " needs a value");
            argument.value = args[i];
        }
        setter->second(options, *argument.value, argument.name);
        given.insert(argument.name);
    }
    CheckTogether(options, given);
    return options;
}

}  // namespace meter_sim
