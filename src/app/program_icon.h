#pragma once
// The program's own icon, as the package installs it for the desktop: drawn from the same SVG,
// which the program carries as a resource, at the sizes title bars and window switchers ask
// for.

#include <QIcon>

namespace app {

// The name of the installed desktop entry and icon, without extension.
inline constexpr char kDesktopName[] = "lab.korvane.Recorder";

// Null only when the SVG cannot be read, which a build that carries it never sees.
QIcon ProgramIcon();

}  // namespace app
