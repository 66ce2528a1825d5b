#pragma once
// The serial settings and query each meter profile needs, as the settings window's fields
// hold them: choosing a profile fills them, and the user may still change them afterwards.

#include <QString>

#include "session/port_setup.h"

namespace app {

// Fills the line's baud rate, byte size, parity, stop bits, query and terminator with the
// profile's; a profile without settings of its own ("sigrok") leaves them as they are.
void ApplyProfileDefaults(PortSetup& line, const QString& profile);

}  // namespace app
