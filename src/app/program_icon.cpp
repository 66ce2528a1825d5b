#include "app/program_icon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace app {
namespace {

// The icon at one size, as the build drew it: side rows of side pixels, premultiplied RGBA.
QPixmap Picture(const QFileInfo& file) {
    const int side = file.baseName().toInt();
    const QByteArray pixels = QResource(file.filePath()).uncompressedData();
    if (side <= 0 || pixels.size() != qsizetype{side} * side * 4) return {};
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, side * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    // A copy in the format windows draw with, which owns its pixels.
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons/%1").arg(QLatin1String(kDesktopName)));
    for (const QFileInfo& file : sizes.entryInfoList(QDir::Files)) {
        const QPixmap picture = Picture(file);
        if (!picture.isNull()) icon.addPixmap(picture);
    }
    return icon;
}

}  // namespace app
