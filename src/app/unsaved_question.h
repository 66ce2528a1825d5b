#pragma once
// The question asked before entries that were never saved would be lost (closing, a new
// screen, a load): Save, Discard or Cancel, with Save the default.

class QWidget;

namespace app {

// Waits for the answer in a warning box captioned "record" that stands centred over the window
// it is about, however the closing began: the window system's own placement of a box differs
// between a click in the window and its title bar's close button.
int AskSaveUnsaved(QWidget& window);

}  // namespace app
