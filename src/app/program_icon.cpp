#include "app/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app {

QIcon ProgramIcon() {
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kDesktopName)));
    QIcon icon;
    if (!svg.isValid()) return icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace app
