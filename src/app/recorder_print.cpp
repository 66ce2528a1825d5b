// Printing the main window.

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/print_window.h"
#include "app/recorder.h"

void TForm1::PrintWindowClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (!ExecDialog(dialog)) return;
    // The window as it stands when printing starts: visible controls and the chart.
    const QImage image = grab().toImage();
    app::PrintImage(printer, image, logicalDpiX(), logicalDpiY());
}
