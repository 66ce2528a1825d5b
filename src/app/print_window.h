#pragma once
// Printing an image of a window at its on-screen size on one page, and the dialog that asks
// where.

#include <QImage>
#include <QPrintDialog>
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

// The choice of printer, its properties and the number of copies, for a job titled "record".
// The print is one page: no page range, selection or current page is offered, and no printing
// to a file. Qt's dialog offers the print server's page range whenever the application's is
// off, so the range group is taken out each time the dialog is shown.
class WindowPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    WindowPrintDialog(QPrinter* printer, QWidget* parent);
    void setVisible(bool visible) override;
};

}  // namespace app
