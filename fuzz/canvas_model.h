#pragma once
// The chart surface's drawing rules applied pixel by pixel, as the oracle for the canvas: each
// column (or row) of the surface finds its step of a line from the line's closed form, so the
// model needs no clipping, and a rectangle tests every pixel it covers.

#include <cstdint>
#include <vector>

#include "core/canvas.h"

namespace fuzz {

class CanvasModel {
public:
    CanvasModel();

    void SetPen(core::Color color) { pen_ = color; }
    void SetBrush(core::Color color) { brush_ = color; }
    void SetStyle(core::Canvas::PenStyle style) { style_ = style; }
    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Laid out as core::Canvas::Bits.
    const std::uint32_t* Bits() const { return bits_.data(); }

private:
    void Paint(__int128 x, __int128 y, core::Color color);

    std::vector<std::uint32_t> bits_;
    core::Color pen_;
    core::Color brush_;
    core::Canvas::PenStyle style_ = core::Canvas::PenStyle::Solid;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

}  // namespace fuzz
