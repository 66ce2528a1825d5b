#include "options.h"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/reply_layout.h"
#include "number_text.h"
#include "reading_format.h"

namespace meter_sim {

namespace {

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

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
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
    }
    return options;
}

std::string HelpText() {
    return R"(Usage: meter-sim [OPTION]...
A digital multimeter on a pseudo-terminal. The first line printed is the port
name to type into the recorder's settings (such as "pts/4"). Every query the
recorder sends is answered with a 14-character reply: 2 leading characters, the
7-character reading, 4 trailing characters and a carriage return, for example
"DC 012.34 mV " followed by CR. The reading is a sign column (blank or "-") and
six characters of zero-padded digits with the chosen number of decimals; a value
too large for them shows as all nines with its sign. Stop with Ctrl+C.

  --terminator none|cr|lf  What ends a query. "none" (the default) makes every
                           received byte a query; "cr" and "lf" wait for a
                           carriage return or a line feed.
  --baud N                 Bit rate of the replies, 10 bits per character
                           (default 1200). 0 sends without any pacing.
  --delay MS               Milliseconds to wait after a query before the reply
                           starts (default 0).
  --wave SHAPE             The values read, one per reply (default constant:12.34):
                             constant:V
                             ramp:FROM:TO:STEP        from FROM by STEP up to TO,
                                                      then again from FROM
                             sine:AMPLITUDE:PERIOD:OFFSET   PERIOD in replies
                             list:V1,V2,...           the values in turn
  --decimals D             Digits after the decimal point (default 2). Kept
                           between 0 and 4 so that the reading fits.
  --lead TEXT              The 2 leading characters (default "DC").
  --trail TEXT             The 4 trailing characters (default " mV ").
  --fault KIND             How the meter misbehaves (default none):
                             silent   no reply
                             partial  only the first 7 characters of the reply
                             garbage  14 bytes that are no number at all
                             nul      NUL bytes in columns 6 and 12
                             flood    replies back to back, as fast as the bit
                                      rate allows, without waiting for queries
  --fault-every K          Only every K-th reply is faulty (default 1: all).
  --vanish-after N         After N replies the meter answers no more, and one
                           second after the last reply the line goes away: the
                           simulator closes the port and ends (default 0: never).
  --link PATH              Also make PATH a symbolic link to the port, removed
                           again when the simulator ends.
  --count-log FILE         Append a line "query N" to FILE for every query.
  --help                   Show this text and end.
)";
}

}  // namespace meter_sim
