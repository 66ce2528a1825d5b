#pragma once
// The rows of the settings window's "メーター" choice, one per meter profile in the profile
// table's order, and how Recieve_Mess shows what a meter of a profile sent.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "core/meters/meter_profile.h"

namespace app {

struct MeterRow {
    QString caption;
    QString profile;
    bool lan;
};

const std::vector<MeterRow>& MeterRows();

// The row of this profile and way, if the choice has one.
std::optional<int> MeterRowOf(const QString& profile, bool lan);

// Bytes as Recieve_Mess shows them: a chip's frame as hex bytes ("01 1A 2B"), a text reply one
// character per byte up to the first NUL.
QString ShownReply(const core::MeterProfile& profile, const QByteArray& bytes);

}  // namespace app
