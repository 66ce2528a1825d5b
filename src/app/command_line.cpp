#include "app/command_line.h"

#include <functional>
#include <map>
#include <string>

#include "app/lan_address.h"
#include "app/meter_options.h"
#include "app/store_setup.h"
#include "app/window_arguments.h"
#include "core/error.h"
#include "core/meters/meter_profile.h"
#include "core/reading.h"
#include "core/text_conversion.h"
#include "serial/meter_link.h"
#include "session/decimal_separator.h"
#include "session/time_spans.h"

namespace app {
namespace {

const QString kHeadless = QStringLiteral("--headless");
const QString kToCsv = QStringLiteral("--to-csv");
const QString kHelp = QStringLiteral("--help");
const QString kVersion = QStringLiteral("--version");
const QString kVerbose = QStringLiteral("--verbose");
const QString kSigrok = QStringLiteral("sigrok");
const QString kSigrokDriver = QStringLiteral("--sigrok-driver");
const QString kStoreStatus = QStringLiteral("--store-status");

std::string Utf8(const QString& text) {
    return text.toStdString();
}

UsageError BadValue(const QString& option, const QString& value, const QString& expected) {
    return UsageError(
        Utf8(QStringLiteral("%1 の値 '%2' は使えません: %3").arg(option, value, expected)));
}

QString Integer(const QString& option, const QString& value) {
    try {
        core::StrToInt(Utf8(value));
    } catch (const core::Error&) {
        throw BadValue(option, value, QStringLiteral("整数を指定してください"));
    }
    return value;
}

// A range the conversion can divide by: a number in the region's format, not zero, and one
// that gives a reading of 1 mV a percent (1e400 or 1e-40 would fail every sample of the run).
QString Range(const QString& option, const QString& value) {
    long double range = 0;
    try {
        range = core::StrToFloat(Utf8(value), DecimalSeparator());
    } catch (const core::Error&) {
    }
    if (range == 0)
        throw BadValue(option, value, QStringLiteral("0 でない数値 (mV) を指定してください"));
    try {
        core::ConvertReading("  1.000\n", Utf8(value), DecimalSeparator());
    } catch (const core::Error&) {
        throw BadValue(option, value,
                       QStringLiteral("読みを百分率にできる大きさの数値 (mV) を指定してください"));
    }
    return value;
}

QString OneOf(const QString& option, const QString& value, const QStringList& allowed) {
    if (!allowed.contains(value))
        throw BadValue(
            option, value,
            allowed.join(QStringLiteral(", ")) + QStringLiteral(" のどれかを指定してください"));
    return value;
}

int SpanRow(const QString& option, const QString& value) {
    QStringList spans;
    for (const TimeSpan& span : kTimeSpans)
        spans << QString::fromLatin1(span.optionName);
    return static_cast<int>(spans.indexOf(OneOf(option, value, spans)));
}

// The query and its terminator must fit the send buffer: a longer query would never be sent.
QString Query(const QString& option, const QString& value) {
    if (value.toUtf8().size() + 1 > serial::MeterLink::kMaxQueryBytes)
        throw BadValue(option, value,
                       QStringLiteral("%1 バイトまでにしてください")
                           .arg(serial::MeterLink::kMaxQueryBytes - 1));
    return value;
}

// The meters the command line offers: those on a serial line, and the acquisition tool's. A
// meter on the LAN is one of them on a port that names a host.
QString Meter(const QString& option, const QString& value) {
    QStringList names;
    for (const core::MeterProfile& profile : core::MeterProfiles())
        if (profile.link != core::Link::kLan)
            names << QString::fromUtf8(profile.name.data(),
                                       static_cast<qsizetype>(profile.name.size()));
    return OneOf(option, value, names);
}

void SetPort(HeadlessSettings& settings, const QString& option, const QString& value) {
    settings.port = value;
    settings.lan.reset();
    if (!IsLanPort(value)) return;
    settings.lan = ParseLanAddress(value);
    if (!settings.lan)
        throw BadValue(option, value,
                       QStringLiteral("tcp:HOST:PORT の形で、PORT は 1 から 65535 の整数を"
                                      "指定してください"));
}

using Setter = std::function<void(HeadlessSettings&, const QString& option, const QString&)>;

const std::map<QString, Setter>& HeadlessOptions() {
    static const std::map<QString, Setter> options = {
        {QStringLiteral("--port"), SetPort},
        {QStringLiteral("--meter"), [](auto& s, auto& o, auto& v) { s.meter = Meter(o, v); }},
        {QStringLiteral("--setup"), [](auto& s, auto& o, auto& v) { s.setupLines << Query(o, v); }},
        {kSigrokDriver, [](auto& s, auto&, auto& v) { s.sigrokDriver = v; }},
        {QStringLiteral("--out"), [](auto& s, auto&, auto& v) { s.out = v; }},
        {QStringLiteral("--baud"), [](auto& s, auto& o, auto& v) { s.baudRate = Integer(o, v); }},
        {QStringLiteral("--byte-size"),
         [](auto& s, auto& o, auto& v) { s.byteSize = Integer(o, v); }},
        {QStringLiteral("--parity"), [](auto& s, auto& o, auto& v) { s.parity = Integer(o, v); }},
        {QStringLiteral("--stop-bits"),
         [](auto& s, auto& o, auto& v) { s.stopBits = Integer(o, v); }},
        {QStringLiteral("--query"), [](auto& s, auto& o, auto& v) { s.query = Query(o, v); }},
        {QStringLiteral("--terminator"),
         [](auto& s, auto& o, auto& v) {
             s.terminator = OneOf(
                 o, v,
                 {QStringLiteral("Return"), QStringLiteral("NewLine"), QStringLiteral("None")});
         }},
        {QStringLiteral("--range"), [](auto& s, auto& o, auto& v) { s.range = Range(o, v); }},
        {QStringLiteral("--span"), [](auto& s, auto& o, auto& v) { s.spanRow = SpanRow(o, v); }},
        {QStringLiteral("--overwrite"),
         [](auto& s, auto& o, auto& v) {
             s.overwrite =
                 OneOf(o, v, {QStringLiteral("on"), QStringLiteral("off")}) == QLatin1String("on");
         }},
        {QStringLiteral("--notes"), [](auto& s, auto&, auto& v) { s.notes = v; }},
        {QStringLiteral("--store"), [](auto& s, auto&, auto& v) { s.store = v; }},
        {QStringLiteral("--bench"), [](auto& s, auto&, auto& v) { s.bench = v; }},
    };
    return options;
}

UsageError UnknownArgument(const QString& argument) {
    return UsageError(Utf8(QStringLiteral("不明な引数です: %1").arg(argument)));
}

// "--name value" or "--name=value", and the flag --verbose.
HeadlessSettings ParseHeadless(const QStringList& arguments) {
    HeadlessSettings settings;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        std::optional<QString> value;
        if (const qsizetype equals = option.indexOf(QLatin1Char('=')); equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        }
        if (option == kVerbose && !value) {
            settings.verbose = true;
            continue;
        }
        const auto known = HeadlessOptions().find(option);
        if (known == HeadlessOptions().end()) throw UnknownArgument(arguments[i]);
        if (!value) {
            if (i + 1 == arguments.size())
                throw UsageError(Utf8(QStringLiteral("%1 の値がありません").arg(option)));
            value = arguments[++i];
        }
        known->second(settings, option, *value);
    }
    // The acquisition tool reads a meter by its driver; a driver may need no port.
    const bool sigrok = settings.meter == kSigrok;
    for (const auto& [option, given] :
         {std::pair{sigrok ? kSigrokDriver : QStringLiteral("--port"),
                    sigrok ? settings.sigrokDriver.value_or(QString()) : settings.port},
          std::pair{QStringLiteral("--out"), settings.out}}) {
        if (given.isEmpty())
            throw UsageError(Utf8(QStringLiteral("%1 を指定してください").arg(option)));
    }
    CheckMeterOptions(settings);
    HeadlessStoreConfig(settings);  // a store it cannot take is refused before anything starts
    return settings;
}

// A setting of a record without a window is named as such; Qt's own options pass.
void CheckWindowArguments(const QStringList& arguments) {
    const std::optional<QString> stray = FirstNotForQt(arguments);
    if (!stray) return;
    const QString name = stray->section(QLatin1Char('='), 0, 0);
    if (HeadlessOptions().contains(name) || name == kVerbose)
        throw UsageError(Utf8(QStringLiteral("%1 は %2 の記録の設定です").arg(name, kHeadless)));
    throw UnknownArgument(*stray);
}

CsvExportFiles ParseToCsv(const QStringList& arguments) {
    if (arguments.size() != 2 || arguments[0].startsWith(QLatin1String("--")) ||
        arguments[1].startsWith(QLatin1String("--")))
        throw UsageError(
            Utf8(QStringLiteral("%1 にはデータファイルと CSV ファイルの 2 つを指定してください")
                     .arg(kToCsv)));
    return {arguments[0], arguments[1]};
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine command;
    if (arguments.contains(kHelp)) {
        command.mode = CommandLine::Mode::Help;
    } else if (arguments.contains(kVersion)) {
        command.mode = CommandLine::Mode::Version;
    } else if (!arguments.isEmpty() && arguments[0] == kHeadless) {
        command.mode = CommandLine::Mode::Headless;
        command.headless = ParseHeadless(arguments.mid(1));
    } else if (!arguments.isEmpty() && arguments[0] == kToCsv) {
        command.mode = CommandLine::Mode::ToCsv;
        command.csv = ParseToCsv(arguments.mid(1));
    } else if (!arguments.isEmpty() && arguments[0] == kStoreStatus) {
        command.mode = CommandLine::Mode::StoreStatus;
        command.storeStatusUrl = ParseStoreStatus(arguments.mid(1));
    } else if (arguments.contains(kHeadless) || arguments.contains(kToCsv)) {
        throw UsageError(
            Utf8(QStringLiteral("%1 と %2 は最初の引数にしてください").arg(kHeadless, kToCsv)));
    } else {
        CheckWindowArguments(arguments);
    }
    return command;
}

}  // namespace app
