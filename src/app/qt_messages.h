#pragma once
// Qt's own messages on the standard error: its warnings about the platform and the paths
// ("QStandardPaths: XDG_RUNTIME_DIR not set, …"), and the fatal one when it finds no display.

namespace app {

// Without a window only the program's own messages reach the standard error: Qt's are left
// out, but for a fatal one, which ends the program as before.
void LeaveOutQtMessages();

// For the window mode, before the application object is made: when Qt can open no windows
// (no display, or none it can reach), the program says so in Japanese, with the ways to run
// without one, and exits with status 1 instead of aborting. Qt's other messages pass as before.
void TellWhenNoDisplay();

}  // namespace app
