#include "app/chart_display.h"

#include <QMouseEvent>
#include <QPainter>

namespace app {

ChartDisplay::ChartDisplay(const core::Canvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage ChartDisplay::Image() const {
    // Wraps the surface's words without a copy; valid while the canvas lives.
    return QImage(reinterpret_cast<const uchar*>(canvas_.Bits()), core::Canvas::kWidth,
                  core::Canvas::kHeight, core::Canvas::kWidth * 4, QImage::Format_RGB32);
}

void ChartDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Image());
}

void ChartDisplay::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

// A click is a press and a release of the left button over the chart.
void ChartDisplay::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    if (click) emit clicked();
}

}  // namespace app
