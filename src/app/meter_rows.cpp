#include "app/meter_rows.h"

#include <string_view>

namespace app {
namespace {

QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<MeterRow> RowsOfTheTable() {
    std::vector<MeterRow> rows;
    for (const core::MeterProfile& profile : core::MeterProfiles())
        rows.push_back(
            {TextOf(profile.choiceText), TextOf(profile.name), profile.link == core::Link::kLan});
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
QString ShownReply(const core::MeterProfile& profile, const QByteArray& bytes) {
    if (profile.framing == core::Framing::kChipFrame)
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    return QString::fromLatin1(bytes.constData());
}

}  // namespace app
