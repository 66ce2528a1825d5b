// The application style paints a group box's frame in bands of rows; the box must come out
// exactly as its base style paints it in one piece, whatever its height.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>

#include "app/banded_frame_style.h"
#include "app/window_font.h"

namespace {

QImage Painted(QGroupBox& box) {
    return box.grab().toImage();
}

class BandedFrame : public testing::TestWithParam<int> {};

TEST_P(BandedFrame, PaintsTheBoxAsTheBaseStyleDoes) {
    auto* banded = dynamic_cast<app::BandedFrameStyle*>(QApplication::style());
    ASSERT_NE(banded, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(banded->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);

    QGroupBox box(QStringLiteral("描画色"));
    box.setFont(app::WindowFont());
    box.resize(49, GetParam());
    const QImage inBands = Painted(box);
    box.setStyle(plain.get());
    const QImage inOnePiece = Painted(box);

    EXPECT_EQ(inBands, inOnePiece);
}

// Heights around one band, the main window's two boxes (129 and 177), and one of many bands.
INSTANTIATE_TEST_SUITE_P(Heights, BandedFrame,
                         testing::Values(20, app::BandedFrameStyle::kBandRows,
                                         app::BandedFrameStyle::kBandRows + 1, 129, 177, 400));

}  // namespace
