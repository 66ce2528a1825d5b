#pragma once
// The command line's meter options that belong to one meter alone: set-up lines go to an SCPI
// meter or the acquisition tool, a driver to the acquisition tool, and a port on the LAN to an
// SCPI meter, as the settings window offers it. Given for another meter they would be taken and
// never used, or used on a line no such meter is on, so they are refused before anything
// starts.

#include "app/command_line.h"

namespace app {

// Raises UsageError naming the option and the meters it belongs to.
void CheckMeterOptions(const HeadlessSettings& settings);

}  // namespace app
