#pragma once
// The arguments of the window mode are Qt's own options, which the application object takes
// from the command line: the platform, its theme and plugins, the style, the window's geometry,
// title and icon, the X display and the like, each with one dash or two. Anything else is
// refused before a window is made, so that a mistyped option never opens the window instead.

#include <QStringList>
#include <optional>

namespace app {

// The first argument that is neither one of Qt's options nor the value of one.
std::optional<QString> FirstNotForQt(const QStringList& arguments);

}  // namespace app
