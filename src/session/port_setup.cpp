#include "session/port_setup.h"

#include <cstdint>
#include <string_view>

#include "core/text_conversion.h"
#include "session/meter_choice.h"
#include "session/sigrok_command.h"

namespace app {
namespace {

// The integer of a port setting; a text that is not one raises the conversion error.
std::int32_t SettingOf(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return core::StrToInt(std::string_view(bytes.constData(), bytes.size()));
}

std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

QByteArray TerminatorOf(const QString& terminator) {
    if (terminator == QLatin1String("Return")) return QByteArrayLiteral("\r");
    if (terminator == QLatin1String("NewLine")) return QByteArrayLiteral("\n");
    return {};
}

serial::CommState CommStateOf(const PortSettings& settings) {
    serial::CommState state;
    state.baudRate = static_cast<std::uint32_t>(SettingOf(settings.baudRate));
    state.byteSize = LowByte(SettingOf(settings.byteSize));
    state.parity = LowByte(SettingOf(settings.parity));
    state.stopBits = LowByte(SettingOf(settings.stopBits));
    return state;
}

}  // namespace

void PortSetup::SetQuery(const QString& text) {
    settings_.query = text;
    FeedQuery();
}

void PortSetup::SetTerminator(const QString& text) {
    settings_.terminator = text;
    FeedQuery();
}

void PortSetup::SetMeter(const QString& name) {
    settings_.meter = name;
    profile_ = &ProfileOf(name);
    link_.SetFramer(FramerOf(*profile_));
}

void PortSetup::SetSetupLines(const QStringList& lines) {
    settings_.setupLines = lines;
    QList<QByteArray> bytes;
    for (const QString& line : lines)
        bytes.append(line.toUtf8());
    link_.SetSetupLines(bytes);
}

// The settings are read after the device opened.
void PortSetup::Open() {
    if (profile_->link == core::Link::kProcess) {
        link_.OpenProgram(SigrokProgram(), SigrokArguments(settings_));
        return;
    }
    if (settings_.lan) {
        // A port that is not a number raises before any connect.
        SettingOf(settings_.tcpPort);
        link_.OpenTcp(settings_.host, settings_.tcpPort);
        return;
    }
    link_.OpenDevice(settings_.portName);
    link_.Configure(CommStateOf(settings_));
}

// The query as the next send writes it, whichever of its two parts changed.
void PortSetup::FeedQuery() {
    link_.SetQuery({settings_.query.toUtf8(), TerminatorOf(settings_.terminator)});
}

}  // namespace app
