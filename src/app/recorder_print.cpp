// Printing the main window.

#include <QPrinter>

#include "app/dialogs.h"
#include "app/print_window.h"
#include "app/recorder.h"

void TForm1::PrintWindowClick() {
    QPrinter printer(QPrinter::HighResolution);
    app::WindowPrintDialog dialog(&printer, this);
    if (!dialogs_.Exec(dialog)) return;
    // The window as it stands when printing starts: visible controls and the chart.
    const QImage image = grab().toImage();
    app::PrintImage(printer, image, logicalDpiX(), logicalDpiY());
}
