#include "app/banded_frame_style.h"

#include <QPainter>
#include <QStyleOption>

namespace app {

void BandedFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect box = option->rect;
    for (int top = box.top(); top <= box.bottom(); top += kBandRows) {
        painter->save();
        painter->setClipRect(QRect(box.left(), top, box.width(), kBandRows), Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
}

}  // namespace app
