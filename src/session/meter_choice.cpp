#include "session/meter_choice.h"

#include <string_view>

#include "core/meters/meter_value.h"
#include "session/port_setup.h"

namespace app {
namespace {

std::string_view BytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The codes of the settings window's fields (serial/line_codes.h).
QString ParityCode(core::Parity parity) {
    switch (parity) {
        case core::Parity::kOdd:
            return QStringLiteral("1");
        case core::Parity::kEven:
            return QStringLiteral("2");
        case core::Parity::kNone:
            break;
    }
    return QStringLiteral("0");
}

QString StopBitsCode(int stopBits) {
    return stopBits == 2 ? QStringLiteral("2") : QStringLiteral("0");
}

void ApplySerialSettings(PortSetup& setup, const core::SerialSettings& line) {
    setup.SetBaudRate(QString::number(line.baud));
    setup.SetByteSize(QString::number(line.dataBits));
    setup.SetParity(ParityCode(line.parity));
    setup.SetStopBits(StopBitsCode(line.stopBits));
}

// A chip's frames: the newest whole one; without one, the bytes that can never be part of one go.
serial::Framer ChipFramer(std::optional<core::FrameSpan> (*newestFrame)(std::string_view)) {
    return [newestFrame](std::string_view waiting) {
        const std::optional<core::FrameSpan> frame = newestFrame(waiting);
        if (!frame) return serial::FrameCut{0, 0, core::StaleBytes(waiting.size())};
        return serial::FrameCut{frame->start, core::kChipFrameSize, frame->consumed};
    };
}

}  // namespace

const core::MeterProfile& ProfileOf(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    const core::MeterProfile* profile = core::FindProfile(BytesOf(bytes));
    return profile ? *profile : *core::FindProfile("standard");
}

void ApplyProfileDefaults(PortSetup& setup, const QString& name) {
    const core::MeterProfile& profile = ProfileOf(name);
    setup.SetMeter(TextOf(profile.name));
    setup.SetLan(profile.link == core::Link::kLan);
    if (profile.serial) ApplySerialSettings(setup, *profile.serial);
    if (profile.link == core::Link::kProcess &&
        setup.Settings().portName == PortSettings{}.portName)
        setup.SetPortName(QString());
    if (profile.framing == core::Framing::kFixedReply) {
        const PortSettings initial;
        setup.SetBaudRate(initial.baudRate);
        setup.SetByteSize(initial.byteSize);
        setup.SetParity(initial.parity);
        setup.SetStopBits(initial.stopBits);
        setup.SetQuery(initial.query);
        setup.SetTerminator(initial.terminator);
    } else if (profile.asks) {
        setup.SetQuery(TextOf(profile.defaultQuery));
        setup.SetTerminator(QStringLiteral("NewLine"));
    }
}

serial::Framer FramerOf(const core::MeterProfile& profile) {
    switch (profile.framing) {
        case core::Framing::kLine:
        case core::Framing::kSigrokLine:
            return serial::NewestLfLine;
        case core::Framing::kChipFrame:
            return ChipFramer(profile.newestFrame);
        case core::Framing::kFixedReply:
            break;
    }
    return {};
}

std::string LoggedReadingOf(const core::MeterProfile& profile, const QByteArray& reply) {
    if (!profile.parse) return {};
    return core::LoggedReading(profile.parse(BytesOf(reply)));
}

}  // namespace app
