// The icon the windows carry is the SVG the package installs, drawn at each size the program
// carries it in, pixel for pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "app/program_icon.h"

namespace {

QImage DrawnFromTheSvg(QSvgRenderer& svg, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

TEST(ProgramIconTest, IsTheInstalledSvgAtEverySize) {
    QSvgRenderer svg(QStringLiteral(PROGRAM_ICON_SVG));
    ASSERT_TRUE(svg.isValid());
    const QIcon icon = app::ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 6);
    for (const QSize& size : sizes) {
        const QImage carried =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(carried, DrawnFromTheSvg(svg, size)) << size.width();
    }
}

}  // namespace
