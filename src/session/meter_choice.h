#pragma once
// The serial settings and query each meter profile needs, as the settings window's fields
// hold them: choosing a profile fills them, and the user may still change them afterwards.

#include <QString>

#include "session/port_setup.h"

namespace app {

// Fills the line with what the profile needs (core/meters/meter_profile.h): its serial
// settings where it has its own, its query and terminator; the rest stays as it is. The
// standard meter takes the window's initial settings back.
void ApplyProfileDefaults(PortSetup& line, const QString& profile);

}  // namespace app
