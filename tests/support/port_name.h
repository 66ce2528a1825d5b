#pragma once
// The pseudo-terminal's port name as the recorder's port and settings dialog take it.

#include <QString>

#include "support/pty_pair.h"

namespace testing_support {

inline QString NameOf(const PtyPair& meter) {
    return QString::fromStdString(meter.Name());
}

}  // namespace testing_support
