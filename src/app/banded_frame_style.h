#pragma once
// The application style with two changes in how, not what, it paints a group box's frame.
//
// The frame is drawn in bands of rows. The style stretches its frame picture over the box, and
// Qt's raster engine hands every scaled fill taller than 96 rows to its thread pool; on the
// first paint, starting those threads costs more than the frames themselves. A band is never
// that tall.
//
// Under Fusion, the frame picture is decoded by the built-in PNG reader alone. Fusion loads it
// by its file name, and Qt then starts every image format plugin installed to ask whether one
// of them reads PNG, which costs the first paint of the main window more than the rest of its
// frames. The pixels come out the same.

#include <QPixmap>
#include <QProxyStyle>

namespace app {

class BandedFrameStyle : public QProxyStyle {
public:
    static constexpr int kBandRows = 64;

    // Takes over base, which becomes this style's child.
    explicit BandedFrameStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    int FusionFrameTop(const QStyleOption* option, const QWidget* widget) const;
    void DrawFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    bool fusion_;
    mutable QPixmap framePicture_;  // Fusion's, decoded on the first frame
};

}  // namespace app
