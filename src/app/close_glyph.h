#pragma once
// The picture beside the caption of both windows' close buttons: a cross drawn here, since
// decoding the style's icon files costs a noticeable part of the start-up.

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace app {

inline QIcon CloseGlyph() {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 0, 0), 2));
    painter.drawLine(2, 2, 10, 10);
    painter.drawLine(10, 2, 2, 10);
    return QIcon(pixmap);
}

}  // namespace app
