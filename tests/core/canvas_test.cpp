/*
 * Checks a canvas's lines, rectangles and pixel access by comparing its surface with a second
 * picture worked out pixel by pixel. NaiveWalk lists a line's pixels without regard to the
 * surface, and NaiveImage or ExpectSameAsNaive then keeps those that pass Inside, which is what a
 * clipped line has to match. Drawn makes the real canvas with a red pen and a blue brush on white,
 * so that a dot, a gap and an untouched pixel can be told apart. Where a line is too long to walk,
 * the expected image comes from a formula for its visible steps.
 */
#include "core/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace core {
namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
// The ends of the 32-bit coordinate range; the distance between them, 2^32 - 1, no longer fits in
// 32 bits.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Image = std::vector<Color>;

// 64 bits wide so that differences and mirrored points do not overflow. Drawn narrows the
// coordinates to 32 bits, so a point given to it has to fit there.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

// At does no range check, so the points of a walk have to pass this first. The upper bounds are
// exclusive: on a surface 540 wide, column 539 is inside and column 540 is not.
bool Inside(Point p) {
    return p.x >= 0 && p.x < Canvas::kWidth && p.y >= 0 && p.y < Canvas::kHeight;
}

Image WhiteImage() {
    return Image(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight, kWhite);
}

// Pixels lie row by row: {3, 2} is element 2 * 540 + 3 = 1083. The point must be inside the
// surface.
Color& At(Image& image, Point p) {
    return image[static_cast<std::size_t>(p.y * Canvas::kWidth + p.x)];
}
Color At(const Image& image, Point p) {
    return image[static_cast<std::size_t>(p.y * Canvas::kWidth + p.x)];
}

// Masks off the top byte so that the words compare equal to Color values. A wrong top byte
// therefore goes unseen here; BitsAreOpaqueRgb32Words and ExpectSameAsNaive look at whole words.
Image Snapshot(const Canvas& canvas) {
    Image image = WhiteImage();
    std::transform(canvas.Bits(), canvas.Bits() + image.size(), image.begin(),
                   [](std::uint32_t word) { return word & 0x00FFFFFFu; });
    return image;
}

// The unclipped walk as the textbook incremental Bresenham: every pixel from the first to the
// one before the end, the error term carried from the first pixel on.
std::vector<Point> NaiveWalk(Point from, Point to) {
    // The walk takes one step per pixel of the longer axis. A tie picks x, which makes no
    // difference: with m equal to n the minor axis moves at each step too.
    const bool x_major = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    // Both return a reference into the point, so the same loop can advance x or y.
    auto major = [x_major](Point& p) -> std::int64_t& { return x_major ? p.x : p.y; };
    auto minor = [x_major](Point& p) -> std::int64_t& { return x_major ? p.y : p.x; };
    const std::int64_t n = std::abs(major(to) - major(from));
    const std::int64_t m = std::abs(minor(to) - minor(from));
    const std::int64_t major_step = major(to) < major(from) ? -1 : 1;
    const std::int64_t minor_step = minor(to) < minor(from) ? -1 : 1;
    std::vector<Point> points;
    Point p = from;
    // Starting at half the threshold of 2n rounds the minor offset to the nearest pixel, with
    // halves moving away from the start. For n = 2, m = 1 the error goes from 2 to 4 on the first
    // step, reaches 2n, and the minor axis moves at once.
    std::int64_t error = n;
    for (std::int64_t i = 0; i < n; ++i) {
        // Stored before the move, so the list begins at the start point and leaves out the end;
        // with n = 0 it stays empty.
        points.push_back(p);
        major(p) += major_step;
        error += 2 * m;
        // One subtraction is enough: the error is below 2n before the step and grows by 2m, which
        // is at most 2n.
        if (error >= 2 * n) {
            error -= 2 * n;
            minor(p) += minor_step;
        }
    }
    return points;
}

// What a red pen over a blue brush leaves on a white surface, by the naive walk.
Image NaiveImage(Point from, Point to, Canvas::PenStyle style) {
    Image image = WhiteImage();
    const std::vector<Point> points = NaiveWalk(from, to);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The parity counts from the line's own first pixel, steps outside the surface included,
        // so clipping must not restart the dots.
        const bool gap = style == Canvas::PenStyle::Dot && i % 2 == 1;
        if (Inside(points[i])) At(image, points[i]) = gap ? kBlue : kRed;
    }
    return image;
}

Canvas Drawn(Point from, Point to, Canvas::PenStyle style) {
    Canvas canvas;
    canvas.SetPenColor(kRed);
    canvas.SetBrushColor(kBlue);
    canvas.SetPenStyle(style);
    canvas.MoveTo(static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.y));
    canvas.LineTo(static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.y));
    return canvas;
}

Image DrawnImage(Point from, Point to, Canvas::PenStyle style) {
    return Snapshot(Drawn(from, to, style));
}

// The line leaves the naive walk's pixels inside the surface, in their colours, and no other.
void ExpectSameAsNaive(Point from, Point to) {
    SCOPED_TRACE(testing::Message()
                 << "(" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ")");
    const std::vector<Point> walk = NaiveWalk(from, to);
    for (const auto style : {Canvas::PenStyle::Solid, Canvas::PenStyle::Dot}) {
        const Canvas canvas = Drawn(from, to, style);
        std::ptrdiff_t inside = 0;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (!Inside(walk[i])) continue;
            ++inside;
            const bool gap = style == Canvas::PenStyle::Dot && i % 2 == 1;
            // A failed ASSERT leaves only this helper; the calling test goes on with its next
            // line.
            ASSERT_EQ(canvas.Pixel(static_cast<int>(walk[i].x), static_cast<int>(walk[i].y)),
                      gap ? kBlue : kRed);
        }
        const std::uint32_t* bits = canvas.Bits();
        // The walk visits no pixel twice, and neither red nor blue is white. Once the pixels above
        // match, an equal count of changed words shows that nothing else was drawn.
        ASSERT_EQ(std::count_if(bits, bits + Canvas::kWidth * Canvas::kHeight,
                                [](std::uint32_t word) { return word != 0xFFFFFFFFu; }),
                  inside);
    }
}

TEST(Canvas, StartsWhiteWithBlackSolidPenAndWhiteBrush) {
    const Canvas canvas;
    EXPECT_EQ(Snapshot(canvas), WhiteImage());
    EXPECT_EQ(canvas.PenColor(), Rgb(0, 0, 0));
    EXPECT_EQ(canvas.GetPenStyle(), Canvas::PenStyle::Solid);
    EXPECT_EQ(canvas.BrushColor(), kWhite);
}

TEST(Canvas, BitsAreOpaqueRgb32Words) {
    Canvas canvas;
    canvas.SetPenColor(Rgb(0x12, 0x34, 0x56));
    canvas.MoveTo(3, 2);
    canvas.LineTo(4, 2);
    EXPECT_EQ(canvas.Bits()[2 * Canvas::kWidth + 3], 0xFF123456u);
    EXPECT_EQ(canvas.Bits()[0], 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixel(3, 2), 0x123456u);
}

// In a flat buffer, column kWidth of row 0 would be the first word of row 1, so each coordinate
// needs its own check rather than the combined index.
TEST(Canvas, PixelOutsideTheSurfaceIsRefused) {
    const Canvas canvas;
    EXPECT_THROW(canvas.Pixel(-1, 0), std::out_of_range);
    EXPECT_THROW(canvas.Pixel(Canvas::kWidth, 0), std::out_of_range);
    EXPECT_THROW(canvas.Pixel(0, Canvas::kHeight), std::out_of_range);
}

// The frame and fill by their definition, pixel by pixel.
Image RectangleByDefinition(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    // The larger corner is exclusive: 10 to 15 covers columns 10 to 14. With x1 equal to x2, right
    // falls one below left and the loop skips each pixel.
    const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    Image image = WhiteImage();
    for (std::int64_t y = 0; y < Canvas::kHeight; ++y) {
        for (std::int64_t x = 0; x < Canvas::kWidth; ++x) {
            if (x < left || x > right || y < top || y > bottom) continue;
            // Judged by the unclipped edges, so an edge outside the surface is not redrawn at the
            // border. For {-5, -5, 3, 3} the frame shows only in column 2 and row 2, around brush
            // at 0 and 1.
            const bool frame = x == left || x == right || y == top || y == bottom;
            At(image, {x, y}) = frame ? kRed : kBlue;
        }
    }
    return image;
}

TEST(CanvasRectangle, FramesWithPenAndFillsWithBrush) {
    struct Case {
        std::int32_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {10, 20, 15, 24},          // 5 x 4: frame at columns 10, 14 and rows 20, 23
        {15, 24, 10, 20},          // corners in the other order
        {0, 0, 540, 396},          // the whole surface
        {-5, -5, 3, 3},            // top and left frame outside
        {530, 390, 600, 400},      // bottom and right frame outside
        {10, 10, 11, 15},          // one column wide: all frame
        {10, 10, 12, 12},          // 2 x 2: all frame
        {10, 10, 10, 20},          // empty
        {kMin, kMin, kMax, kMax},  // frame far outside, surface all brush
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2);
        Canvas canvas;
        canvas.SetPenColor(kRed);
        canvas.SetBrushColor(kBlue);
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Snapshot(canvas), RectangleByDefinition(c.x1, c.y1, c.x2, c.y2));
    }
}

TEST(CanvasLine, WorkedExampleRoundsHalfStepsUp) {
    // Minor offset of step i is floor((2 i m + n) / (2 n)) with n = 5, m = 2.
    Canvas canvas;
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 2);
    Image expected = WhiteImage();
    for (const Point p : {Point{0, 0}, Point{1, 0}, Point{2, 1}, Point{3, 1}, Point{4, 2}}) {
        At(expected, p) = Rgb(0, 0, 0);
    }
    EXPECT_EQ(Snapshot(canvas), expected);
}

TEST(CanvasLine, EndPixelIsExcludedInEveryOctant) {
    const Point start{200, 200};
    // One delta for each of the eight octants, then two along the axes and two diagonals.
    const Point deltas[] = {{7, 3},  {3, 7},  {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7},
                            {3, -7}, {7, -3}, {5, 0},  {0, 5},  {-5, -5}, {4, -4}};
    for (const Point d : deltas) {
        SCOPED_TRACE(testing::Message() << "delta " << d.x << ", " << d.y);
        const Point end{start.x + d.x, start.y + d.y};
        const Image image = DrawnImage(start, end, Canvas::PenStyle::Solid);
        EXPECT_EQ(At(image, start), kRed);
        EXPECT_EQ(At(image, end), kWhite);
        EXPECT_EQ(std::count(image.begin(), image.end(), kRed),
                  std::max(std::abs(d.x), std::abs(d.y)));
        EXPECT_EQ(image, NaiveImage(start, end, Canvas::PenStyle::Solid));
    }
}

TEST(CanvasLine, ZeroLengthLineDrawsNothing) {
    EXPECT_EQ(DrawnImage({100, 100}, {100, 100}, Canvas::PenStyle::Solid), WhiteImage());
}

TEST(CanvasLine, ContinuesFromTheLastEnd) {
    Canvas canvas;
    canvas.SetPenColor(kRed);
    canvas.MoveTo(10, 10);
    canvas.LineTo(20, 10);
    // Starts where the last line ended. The corner (20, 10) was left out as the end of that line
    // and is drawn now as the first pixel of this one.
    canvas.LineTo(20, 20);
    Image expected = WhiteImage();
    for (std::int64_t i = 0; i < 10; ++i) {
        At(expected, {10 + i, 10}) = kRed;
        At(expected, {20, 10 + i}) = kRed;
    }
    EXPECT_EQ(Snapshot(canvas), expected);
}

TEST(CanvasLine, DottedGapsTakeTheBrushAndEachLineStartsWithADot) {
    Canvas canvas;
    canvas.SetPenColor(kRed);
    canvas.SetBrushColor(kBlue);
    canvas.SetPenStyle(Canvas::PenStyle::Dot);
    canvas.MoveTo(0, 36);
    canvas.LineTo(540, 36);
    canvas.MoveTo(0, 50);
    canvas.LineTo(3, 50);
    canvas.LineTo(6, 50);
    for (int x = 0; x < Canvas::kWidth; ++x) {
        EXPECT_EQ(canvas.Pixel(x, 36), x % 2 == 0 ? kRed : kBlue) << "column " << x;
    }
    // Two lines of three pixels: the second begins with a dot at column 3 although the first ended
    // on one at column 2. Column 6 is the excluded end.
    const Color row50[] = {kRed, kBlue, kRed, kRed, kBlue, kRed, kWhite};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(canvas.Pixel(x, 50), row50[x]) << "column " << x;
}

TEST(CanvasClipping, ShortLinesNearAndAcrossTheEdgesMatchTheNaiveWalk) {
    std::mt19937 random(20240611);
    // Ends lie up to 60 pixels beyond the surface, so lines may fall inside it, cross an edge or
    // miss it.
    std::uniform_int_distribution<std::int64_t> x(-60, Canvas::kWidth + 60);
    std::uniform_int_distribution<std::int64_t> y(-60, Canvas::kHeight + 60);
    for (int i = 0; i < 3000; ++i)
        ExpectSameAsNaive({x(random), y(random)}, {x(random), y(random)});
}

TEST(CanvasClipping, LongLinesThroughTheSurfaceMatchTheNaiveWalk) {
    // Each line runs from a far point through a point of the surface to the mirror point.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> far(-100'000, 100'000);
    std::uniform_int_distribution<std::int64_t> x(0, Canvas::kWidth - 1);
    std::uniform_int_distribution<std::int64_t> y(0, Canvas::kHeight - 1);
    for (int i = 0; i < 60; ++i) {
        const Point through{x(random), y(random)};
        const Point from{far(random), far(random)};
        // The chosen point is the middle of the line: from (-1000, 500) through (300, 200) the end
        // is (1600, -100).
        ExpectSameAsNaive(from, {2 * through.x - from.x, 2 * through.y - from.y});
    }
}

TEST(CanvasClipping, LineFromRowMinusTwoBillionDrawsExactlyItsVisibleSteps) {
    // Minor movement is exactly half the major one: step i is at column -1e9 + floor((i + 1) / 2)
    // and row -2e9 + i, so row r shows column floor((r + 1) / 2); even rows are dots.
    const Image image =
        DrawnImage({-1'000'000'000, -2'000'000'000}, {100, 200}, Canvas::PenStyle::Dot);
    Image expected = WhiteImage();
    for (std::int64_t row = 0; row < 200; ++row) {
        At(expected, {(row + 1) / 2, row}) = row % 2 == 0 ? kRed : kBlue;
    }
    EXPECT_EQ(image, expected);
    // A line of the same slope and end, short enough to walk. It reaches row 0 at step 2000
    // instead of 2,000,000,000; both are even, so the dots fall on the same rows.
    EXPECT_EQ(image, NaiveImage({-1000, -2000}, {100, 200}, Canvas::PenStyle::Dot));
}

TEST(CanvasClipping, DiagonalBetweenExtremeCornersCrossesAtTheSamePhase) {
    // Step i lies at (kMin + i, kMin + i); the surface shows (t, t) at step 2^31 + t.
    const Image image = DrawnImage({kMin, kMin}, {kMax, kMax}, Canvas::PenStyle::Dot);
    Image expected = WhiteImage();
    // The surface has fewer rows than columns, so the diagonal leaves it through the bottom. As
    // 2^31 is even, the colour follows the parity of t.
    for (std::int64_t t = 0; t < Canvas::kHeight; ++t) {
        At(expected, {t, t}) = t % 2 == 0 ? kRed : kBlue;
    }
    EXPECT_EQ(image, expected);
}

// Overlapping ranges are not enough to draw: {-10, 5} to {5, -10} spans 0 to 5 on both axes, yet x
// + y is -5 all along, so no pixel has both coordinates on the surface.
TEST(CanvasClipping, LinesOutsideTheSurfaceDrawNothing) {
    const Point lines[][2] = {
        {{kMin, kMax}, {kMax, kMin}},                 // passes below and right of the corner
        {{-2'000'000'000, -5}, {2'000'000'000, -5}},  // above the top row
        {{-10, 5}, {5, -10}},                         // cuts the corner outside it
        {{540, 0}, {540, 396}},                       // the column just right of the surface
        {{0, -1}, {kMax, -1}},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::Message()
                     << line[0].x << ", " << line[0].y << " -> " << line[1].x << ", " << line[1].y);
        EXPECT_EQ(DrawnImage(line[0], line[1], Canvas::PenStyle::Solid), WhiteImage());
    }
}

}  // namespace
}  // namespace core
