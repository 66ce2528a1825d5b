#include "app/print_window.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "core/error.h"

namespace app {

namespace {

int Scale(int length, int to, int from) {
    return static_cast<int>(std::lround(static_cast<double>(length) * to / from));
}

}  // namespace

QSize PrintedSize(QSize image, int screenDpiX, int screenDpiY, int printerDpiX, int printerDpiY) {
    return {Scale(image.width(), printerDpiX, screenDpiX),
            Scale(image.height(), printerDpiY, screenDpiY)};
}

void PrintImage(QPrinter& printer, const QImage& image, int screenDpiX, int screenDpiY) {
    QPainter painter;
    if (!painter.begin(&printer)) throw core::Error("印刷を開始できません");
    const QSize size = PrintedSize(image.size(), screenDpiX, screenDpiY, printer.logicalDpiX(),
                                   printer.logicalDpiY());
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    if (!painter.end()) throw core::Error("印刷できませんでした");
}

WindowPrintDialog::WindowPrintDialog(QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent) {
    setObjectName(QStringLiteral("PrintDialog1"));
    printer->setDocName(QStringLiteral("record"));
    printer->setPrintRange(QPrinter::AllPages);
    setOption(PrintToFile, false);
    setOption(PrintSelection, false);
    setOption(PrintCurrentPage, false);
    setOption(PrintPageRange, false);
    setOption(PrintCollateCopies, true);
    setOption(PrintShowPageSize, true);
}

// Showing the dialog lays out its range group again; the whole page stays chosen.
void WindowPrintDialog::setVisible(bool visible) {
    QPrintDialog::setVisible(visible);
    if (!visible) return;
    if (auto* all = findChild<QAbstractButton*>(QStringLiteral("printAll"))) all->setChecked(true);
    if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange"))) range->hide();
}

}  // namespace app
