#include "canvas_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace fuzz {
namespace {

using core::Canvas;
using Wide = __int128;

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr core::Color kRgbMask = 0x00FFFFFFu;

int Direction(std::int64_t delta) {
    return delta < 0 ? -1 : 1;
}

}  // namespace

CanvasModel::CanvasModel()
    : bits_(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight, kOpaque | kRgbMask),
      pen_(core::Rgb(0, 0, 0)),
      brush_(core::Rgb(255, 255, 255)) {}

void CanvasModel::MoveTo(std::int32_t x, std::int32_t y) {
    x_ = x;
    y_ = y;
}

// Step i lies i along the major axis and floor((2 i m + n) / (2 n)) along the minor one.
void CanvasModel::LineTo(std::int32_t x, std::int32_t y) {
    const std::int64_t dx = std::int64_t{x} - x_, dy = std::int64_t{y} - y_;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t majorOrigin = xMajor ? x_ : y_, minorOrigin = xMajor ? y_ : x_;
    const int majorDirection = Direction(xMajor ? dx : dy);
    const int minorDirection = Direction(xMajor ? dy : dx);
    const int size = xMajor ? Canvas::kWidth : Canvas::kHeight;
    for (int a = 0; n > 0 && a < size; ++a) {
        const std::int64_t step = (a - majorOrigin) * majorDirection;
        if (step < 0 || step >= n) continue;
        const Wide b = minorOrigin + minorDirection * ((2 * Wide{step} * m + n) / (2 * Wide{n}));
        const bool gap = style_ == Canvas::PenStyle::Dot && step % 2 == 1;
        const core::Color color = gap ? brush_ : pen_;
        xMajor ? Paint(a, b, color) : Paint(b, a, color);
    }
    MoveTo(x, y);
}

void CanvasModel::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t left = std::min(x1, x2), right = std::int64_t{std::max(x1, x2)} - 1;
    const std::int64_t top = std::min(y1, y2), bottom = std::int64_t{std::max(y1, y2)} - 1;
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= bottom && y < Canvas::kHeight; ++y) {
        for (std::int64_t x = std::max<std::int64_t>(left, 0); x <= right && x < Canvas::kWidth;
             ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            Paint(x, y, edge ? pen_ : brush_);
        }
    }
}

void CanvasModel::Paint(Wide x, Wide y, core::Color color) {
    if (x < 0 || x >= Canvas::kWidth || y < 0 || y >= Canvas::kHeight) return;
    bits_[static_cast<std::size_t>(y * Canvas::kWidth + x)] = kOpaque | (color & kRgbMask);
}

}  // namespace fuzz
