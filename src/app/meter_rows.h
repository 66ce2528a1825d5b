#pragma once
// The rows of the settings window's "メーター" choice: each names a meter profile and whether
// the meter is reached over the LAN, and tells how Recieve_Mess shows what the meter sent.

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace app {

struct MeterRow {
    const char* caption;  // UTF-8
    const char* profile;
    bool lan;
};

std::span<const MeterRow> MeterRows();

// The row of this profile and way, if the choice has one.
std::optional<int> MeterRowOf(const QString& profile, bool lan);

// Bytes as Recieve_Mess shows them: a chip's frame as hex bytes ("01 1A 2B"), a text reply one
// character per byte up to the first NUL.
QString ShownReply(const QString& profile, const QByteArray& bytes);

}  // namespace app
