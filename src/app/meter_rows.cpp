#include "app/meter_rows.h"

#include <string_view>

#include "core/meters/meter_profile.h"

namespace app {
namespace {

QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The line takes a LAN meter as the serial profile that reads the same replies, over TCP.
std::string_view LineProfileOf(const core::MeterProfile& profile) {
    if (profile.link != core::Link::kLan) return profile.name;
    for (const core::MeterProfile& serial : core::MeterProfiles())
        if (serial.link == core::Link::kSerial && serial.parse == profile.parse) return serial.name;
    return profile.name;
}

std::vector<MeterRow> RowsOfTheTable() {
    std::vector<MeterRow> rows;
    for (const core::MeterProfile& profile : core::MeterProfiles())
        rows.push_back({TextOf(profile.choiceText), TextOf(LineProfileOf(profile)),
                        profile.link == core::Link::kLan});
    return rows;
}

}  // namespace

const std::vector<MeterRow>& MeterRows() {
    static const std::vector<MeterRow> rows = RowsOfTheTable();
    return rows;
}

std::optional<int> MeterRowOf(const QString& profile, bool lan) {
    const std::vector<MeterRow>& rows = MeterRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].profile == profile && rows[i].lan == lan) return static_cast<int>(i);
    return std::nullopt;
}

// A chip's frame is binary or fixed-width fields, unreadable as text.
QString ShownReply(const QString& profile, const QByteArray& bytes) {
    const core::MeterProfile* shown = core::FindProfile(profile.toStdString());
    if (shown != nullptr && shown->framing == core::Framing::kChipFrame)
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    return QString::fromLatin1(bytes.constData());
}

}  // namespace app
