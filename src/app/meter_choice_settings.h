#pragma once
// The meter chosen in the settings window, kept in the settings file beside the data file
// dialogs' folder: the profile, whether it is reached over the LAN, the LAN's host and TCP
// port, and the acquisition tool's driver. Nothing else of the line is kept; the record header
// never holds the choice.

#include "session/port_setup.h"

namespace app {

// Gives the line the kept choice, the chosen profile's serial settings with it. A profile the
// choice does not offer (a file edited by hand) leaves the line as it is.
void LoadMeterChoice(PortSetup& line);

// Keeps the line's choice for the next start.
void SaveMeterChoice(const PortSettings& chosen);

}  // namespace app
