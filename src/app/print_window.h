#pragma once
// Printing an image of a window at its on-screen size on one page.

#include <QImage>
#include <QSize>

class QPrinter;

namespace app {

// The printed size: the image scaled by the printer's resolution over the screen's, each
// side to the nearest dot.
QSize PrintedSize(QSize image, int screenDpiX, int screenDpiY, int printerDpiX, int printerDpiY);

// Draws the image stretched to its printed size at the top-left of the printable area, as a
// one-page job. Raises core::Error when the job cannot be started; a started job is ended
// before any later error leaves.
void PrintImage(QPrinter& printer, const QImage& image, int screenDpiX, int screenDpiY);

}  // namespace app
