// Draws the program's icon from its SVG at each size that title bars and window switchers ask
// for, when the program is built: the program carries these pictures and hands them to its
// windows as they are, instead of drawing the SVG at every start. PNG files would not do: the
// program would spend longer decoding them than drawing the SVG.
//   program-icon SVG FOLDER SIDE...
// Writes FOLDER/SIDE.rgba for each SIDE: SIDE rows of SIDE pixels from the top, each pixel four
// bytes, red, green, blue and alpha, the colours premultiplied by the alpha.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage Drawn(QSvgRenderer& svg, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

bool Write(const QImage& picture, const QString& path) {
    QFile file(path);
    const auto bytes = reinterpret_cast<const char*>(picture.constBits());
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes, picture.sizeInBytes()) == picture.sizeInBytes() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: program-icon SVG FOLDER SIDE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "program-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        const QString path =
            QStringLiteral("%1/%2.rgba").arg(QString::fromLocal8Bit(argv[2])).arg(side);
        if (side <= 0 || !Write(Drawn(svg, side), path)) {
            std::fprintf(stderr, "program-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
