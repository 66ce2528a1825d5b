#pragma once
// The program's own icon, as the package installs it for the desktop: the same SVG, drawn when
// the program is built at the sizes title bars and window switchers ask for, which the program
// carries as resources.

#include <QIcon>

namespace app {

// The name of the installed desktop entry and icon, without extension.
inline constexpr char kDesktopName[] = "lab.korvane.Recorder";

// Null only when the pictures cannot be read, which a build that carries them never sees.
QIcon ProgramIcon();

}  // namespace app
