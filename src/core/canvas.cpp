#include "core/canvas.h"

#include <algorithm>
#include <stdexcept>

namespace core {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr Color kRgbMask = 0x00FFFFFFu;

// Products of a step number and a line length need up to 66 bits.
using Wide = __int128;

// A closed interval of step numbers; empty when first > last.
struct Steps {
    std::int64_t first;
    std::int64_t last;
};

Steps Intersect(Steps a, Steps b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The movement of a line along one axis of the surface.
struct Axis {
    std::int64_t origin;  // coordinate of the line's first pixel
    std::int64_t length;  // pixels moved from the first pixel to the end, never negative
    int direction;        // +1 or -1
    int size;             // pixels of the surface along this axis

    // The offsets t for which origin + direction * t lies on the surface.
    Steps OffsetsInside() const {
        if (direction > 0) return {-origin, size - 1 - origin};
        return {origin - (size - 1), origin};
    }
    std::int64_t At(std::int64_t offset) const { return origin + direction * offset; }
};

Axis MakeAxis(std::int32_t from, std::int32_t to, int size) {
    const std::int64_t delta = std::int64_t{to} - from;
    return {from, delta < 0 ? -delta : delta, delta < 0 ? -1 : 1, size};
}

Wide CeilDiv(Wide numerator, Wide positive_denominator) {
    const Wide quotient = numerator / positive_denominator;
    return numerator % positive_denominator > 0 ? quotient + 1 : quotient;
}

// The Bresenham walk of one line, end pixel excluded: step i lies i pixels along the major axis
// and Minor(i) = floor((2 i m + n) / (2 n)) along the minor one (n, m the lengths of the two
// axes). Since both coordinates move monotonically with i, the steps inside the surface form
// one interval, found from the line equation, and the walk starts its error term right there.
class LineWalk {
public:
    LineWalk(Axis x, Axis y)
        : xMajor_(x.length >= y.length), major_(xMajor_ ? x : y), minor_(xMajor_ ? y : x) {}

    Steps Visible() const {
        const Steps along = Intersect({0, major_.length - 1}, major_.OffsetsInside());
        const Steps across = minor_.OffsetsInside();
        // A line along one row or column is inside everywhere or nowhere across it.
        if (minor_.length == 0) return across.first <= 0 && 0 <= across.last ? along : Steps{1, 0};
        return Intersect(along,
                         {FirstStepReaching(across.first), FirstStepReaching(across.last + 1) - 1});
    }

    // Calls plot(step, x, y) for every step of the interval, in order.
    template <class Plot>
    void Walk(Steps steps, Plot plot) const {
        if (steps.first > steps.last) return;
        const std::int64_t two_n = 2 * major_.length;
        const std::int64_t two_m = 2 * minor_.length;
        const Wide start = Wide{two_m} * steps.first + major_.length;
        std::int64_t minor = static_cast<std::int64_t>(start / two_n);
        std::int64_t error = static_cast<std::int64_t>(start % two_n);
        for (std::int64_t step = steps.first; step <= steps.last; ++step) {
            const std::int64_t a = major_.At(step), b = minor_.At(minor);
            xMajor_ ? plot(step, a, b) : plot(step, b, a);
            error += two_m;
            if (error >= two_n) {
                error -= two_n;
                ++minor;
            }
        }
    }

private:
    // The first step whose minor offset is at least k, kept within 0..n (n when none is).
    std::int64_t FirstStepReaching(std::int64_t k) const {
        const Wide n = major_.length;
        const Wide step = CeilDiv((2 * Wide{k} - 1) * n, 2 * Wide{minor_.length});
        return static_cast<std::int64_t>(std::clamp<Wide>(step, 0, n));
    }

    bool xMajor_;
    Axis major_;
    Axis minor_;
};

}  // namespace

Canvas::Canvas()
    : bits_(static_cast<std::size_t>(kWidth) * kHeight, kOpaque | Rgb(255, 255, 255)),
      penColor_(Rgb(0, 0, 0)),
      brushColor_(Rgb(255, 255, 255)) {}

void Canvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t left = std::min(x1, x2), right = std::int64_t{std::max(x1, x2)} - 1;
    const std::int64_t top = std::min(y1, y2), bottom = std::int64_t{std::max(y1, y2)} - 1;
    if (left > right || top > bottom) return;
    const std::int64_t last_row = std::min<std::int64_t>(bottom, kHeight - 1);
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= last_row; ++y) {
        if (y == top || y == bottom) {
            PaintRow(y, left, right, penColor_);
            continue;
        }
        PaintRow(y, left + 1, right - 1, brushColor_);
        Paint(left, y, penColor_);
        Paint(right, y, penColor_);
    }
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y) {
    x_ = x;
    y_ = y;
}

void Canvas::LineTo(std::int32_t x, std::int32_t y) {
    const LineWalk line(MakeAxis(x_, x, kWidth), MakeAxis(y_, y, kHeight));
    line.Walk(line.Visible(), [this](std::int64_t step, std::int64_t px, std::int64_t py) {
        const bool gap = penStyle_ == PenStyle::Dot && step % 2 == 1;
        Paint(px, py, gap ? brushColor_ : penColor_);
    });
    MoveTo(x, y);
}

Color Canvas::Pixel(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
        throw std::out_of_range("pixel outside the canvas");
    }
    return bits_[static_cast<std::size_t>(y) * kWidth + x] & kRgbMask;
}

void Canvas::Paint(std::int64_t x, std::int64_t y, Color color) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    bits_[static_cast<std::size_t>(y * kWidth + x)] = kOpaque | (color & kRgbMask);
}

void Canvas::PaintRow(std::int64_t y, std::int64_t from, std::int64_t to, Color color) {
    if (y < 0 || y >= kHeight) return;
    const auto row = bits_.begin() + y * kWidth;
    const std::int64_t first = std::max<std::int64_t>(from, 0);
    const std::int64_t last = std::min<std::int64_t>(to, kWidth - 1);
    if (first <= last) std::fill(row + first, row + last + 1, kOpaque | (color & kRgbMask));
}

}  // namespace core
