#pragma once
// The chart's drawing surface: 540 x 396 pixels with a pen, a brush and a current position.
// Every coordinate of a signed 32-bit integer is accepted; only what falls inside the surface
// is drawn, and a line is clipped before it is walked, so a far-away end costs nothing extra.

#include <cstdint>
#include <vector>

namespace core {

using Color = std::uint32_t;  // 0x00RRGGBB

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

class Canvas {
public:
    static constexpr int kWidth = 540, kHeight = 396;
    // The chart's grid: a line every kGridRowStep rows, 10 % of the full range apart, and one
    // every kGridColumnStep columns.
    static constexpr int kGridRowStep = 36, kGridColumnStep = 9;

    // Dot: the pixels of a line alternate pen colour and brush colour, one each, starting with
    // the pen on the line's first pixel; every LineTo starts the pattern afresh.
    enum class PenStyle { Solid, Dot };

    // All white; pen black and solid, brush white, current position (0, 0).
    Canvas();

    void SetPenColor(Color color) { penColor_ = color; }
    Color PenColor() const { return penColor_; }
    void SetPenStyle(PenStyle style) { penStyle_ = style; }
    PenStyle GetPenStyle() const { return penStyle_; }
    void SetBrushColor(Color color) { brushColor_ = color; }
    Color BrushColor() const { return brushColor_; }

    // Frames the pixels x1..x2-1 x y1..y2-1 with the pen on their outermost pixels and fills
    // the inside with the brush; corners given in either order, nothing when the area is empty.
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    void MoveTo(std::int32_t x, std::int32_t y);

    // A Bresenham line from the current position to (x, y), end pixel excluded; then (x, y) is
    // the current position. Step i of a line whose major axis moves n pixels and minor axis m
    // lies i along the major axis and round(i * m / n), halves rounded up, along the minor one;
    // the major axis is x when both move equally.
    void LineTo(std::int32_t x, std::int32_t y);

    // 0x00RRGGBB of a pixel inside the surface; std::out_of_range outside it.
    Color Pixel(int x, int y) const;

    // Row-major kWidth * kHeight words 0xFFRRGGBB: a QImage::Format_RGB32 buffer as it is.
    const std::uint32_t* Bits() const { return bits_.data(); }

private:
    void Paint(std::int64_t x, std::int64_t y, Color color);
    void PaintRow(std::int64_t y, std::int64_t from, std::int64_t to, Color color);

    std::vector<std::uint32_t> bits_;
    Color penColor_;
    PenStyle penStyle_ = PenStyle::Solid;
    Color brushColor_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

}  // namespace core
