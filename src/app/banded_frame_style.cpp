#include "app/banded_frame_style.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace app {
namespace {

// Fusion's group box frame: its picture, and the border of the picture that is not stretched.
const char kFusionFramePicture[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr QMargins kFusionFrameBorder(6, 6, 6, 6);
constexpr int kFusionTitleGap = 3;

QPixmap DecodedByBuiltInPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

BandedFrameStyle::BandedFrameStyle(QStyle* base)
    : QProxyStyle(base),
      fusion_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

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
        DrawFrame(option, painter, widget);
        painter->restore();
    }
}

// How far below the box's top Fusion starts the frame: below the title and its check box, where
// the box has either.
int BandedFrameStyle::FusionFrameTop(const QStyleOption* option, const QWidget* widget) const {
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (box != nullptr && !box->isCheckable() && box->title().isEmpty()) return kFusionTitleGap;
    return std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                    option->fontMetrics.height()) +
           kFusionTitleGap;
}

void BandedFrameStyle::DrawFrame(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (!fusion_) {
        QProxyStyle::drawPrimitive(PE_FrameGroupBox, option, painter, widget);
        return;
    }
    if (framePicture_.isNull()) framePicture_ = DecodedByBuiltInPng(kFusionFramePicture);
    const QRect frame = option->rect.adjusted(0, FusionFrameTop(option, widget), 0, 0);
    qDrawBorderPixmap(painter, frame, kFusionFrameBorder, framePicture_);
}

}  // namespace app
