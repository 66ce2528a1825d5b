#include "app/meter_rows.h"

#include <array>

namespace app {
namespace {

constexpr std::array kRows{
    MeterRow{"標準", "standard", false},  MeterRow{"SCPI", "scpi", false},
    MeterRow{"SCPI (LAN)", "scpi", true}, MeterRow{"FS9721", "fs9721", false},
    MeterRow{"FS9922", "fs9922", false},  MeterRow{"ES51922", "es51922", false},
};

// Their frames are binary or fixed-width fields, unreadable as text.
constexpr std::array kChipProfiles{"fs9721", "fs9922", "es51922"};

bool IsChip(const QString& profile) {
    for (const char* chip : kChipProfiles)
        if (profile == QLatin1String(chip)) return true;
    return false;
}

}  // namespace

std::span<const MeterRow> MeterRows() {
    return kRows;
}

std::optional<int> MeterRowOf(const QString& profile, bool lan) {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (profile == QLatin1String(kRows[i].profile) && lan == kRows[i].lan)
            return static_cast<int>(i);
    return std::nullopt;
}

QString ShownReply(const QString& profile, const QByteArray& bytes) {
    if (IsChip(profile)) return QString::fromLatin1(bytes.toHex(' ').toUpper());
    return QString::fromLatin1(bytes.constData());
}

}  // namespace app
