// The application style paints a group box's frame in bands of rows; the box must come out
// exactly as its base style paints it in one piece, whatever its height.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>
#include <tuple>

#include "app/banded_frame_style.h"
#include "app/window_font.h"

namespace {

QImage Painted(QGroupBox& box) {
    return box.grab().toImage();
}

// A box's title, whether it has a check box, and its height.
using BoxShape = std::tuple<const char*, bool, int>;

class BandedFrame : public testing::TestWithParam<BoxShape> {};

TEST_P(BandedFrame, PaintsTheBoxAsTheBaseStyleDoes) {
    auto* banded = dynamic_cast<app::BandedFrameStyle*>(QApplication::style());
    ASSERT_NE(banded, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(banded->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);

    const auto [title, checkable, height] = GetParam();
    QGroupBox box(QString::fromUtf8(title));
    box.setCheckable(checkable);
    box.setFont(app::WindowFont());
    box.resize(49, height);
    const QImage inBands = Painted(box);
    box.setStyle(plain.get());
    const QImage inOnePiece = Painted(box);

    EXPECT_EQ(inBands, inOnePiece);
}

// Heights around one band, the main window's two boxes (129 and 177), and one of many bands;
// boxes with a title like the main window's, and without one, with and without a check box.
INSTANTIATE_TEST_SUITE_P(Heights, BandedFrame,
                         testing::Combine(testing::Values("描画色", ""), testing::Bool(),
                                          testing::Values(20, app::BandedFrameStyle::kBandRows,
                                                          app::BandedFrameStyle::kBandRows + 1, 129,
                                                          177, 400)));

}  // namespace
