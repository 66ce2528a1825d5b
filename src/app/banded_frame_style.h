#pragma once
// The application style with one change in how, not what, it paints: a group box's frame is
// drawn in bands of rows. The style stretches its frame picture over the box, and Qt's raster
// engine hands every scaled fill taller than 96 rows to its thread pool; on the first paint,
// starting those threads costs more than the frames themselves. A band is never that tall, and
// the pixels come out the same.

#include <QProxyStyle>

namespace app {

class BandedFrameStyle : public QProxyStyle {
public:
    static constexpr int kBandRows = 64;

    // Takes over base, which becomes this style's child.
    explicit BandedFrameStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace app
