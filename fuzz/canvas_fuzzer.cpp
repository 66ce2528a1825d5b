// Draws lines and rectangles with arbitrary 32-bit coordinates, pen styles and colours, and
// after every call compares the surface with a plain model that applies the drawing rules
// pixel by pixel: each column (or row) of the surface finds its step of a line from the line's
// closed form, so the model needs no clipping, and a rectangle tests every covered pixel.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/canvas.h"
#include "require.h"

namespace {

using core::Canvas;
using core::Color;
using fuzz::Require;

constexpr int kMaxSteps = 16;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr int kNearby = 1000;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Wide = __int128;

int Sign(std::int64_t value) {
    return value < 0 ? -1 : 1;
}

class Model {
public:
    Model()
        : bits_(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight, kOpaque | 0xFFFFFFu) {}

    void SetPen(Color color) { pen_ = color; }
    void SetBrush(Color color) { brush_ = color; }
    void SetStyle(Canvas::PenStyle style) { style_ = style; }
    void MoveTo(std::int32_t x, std::int32_t y) {
        x_ = x;
        y_ = y;
    }

    void LineTo(std::int32_t x, std::int32_t y) {
        const std::int64_t dx = std::int64_t{x} - x_, dy = std::int64_t{y} - y_;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
        const std::int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
        const std::int64_t majorOrigin = xMajor ? x_ : y_, minorOrigin = xMajor ? y_ : x_;
        const int majorDirection = Sign(xMajor ? dx : dy), minorDirection = Sign(xMajor ? dy : dx);
        const int size = xMajor ? Canvas::kWidth : Canvas::kHeight;
        for (int a = 0; n > 0 && a < size; ++a) {
            const std::int64_t step = (a - majorOrigin) * majorDirection;
            if (step < 0 || step >= n) continue;
            const Wide minorStep = (2 * Wide{step} * m + n) / (2 * Wide{n});
            const Wide b = minorOrigin + minorDirection * minorStep;
            const Color color = style_ == Canvas::PenStyle::Dot && step % 2 == 1 ? brush_ : pen_;
            xMajor ? Paint(a, b, color) : Paint(b, a, color);
        }
        MoveTo(x, y);
    }

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        const std::int64_t left = std::min(x1, x2), right = std::int64_t{std::max(x1, x2)} - 1;
        const std::int64_t top = std::min(y1, y2), bottom = std::int64_t{std::max(y1, y2)} - 1;
        for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= bottom && y < Canvas::kHeight;
             ++y) {
            for (std::int64_t x = std::max<std::int64_t>(left, 0); x <= right && x < Canvas::kWidth;
                 ++x) {
                const bool edge = x == left || x == right || y == top || y == bottom;
                Paint(x, y, edge ? pen_ : brush_);
            }
        }
    }

    const std::uint32_t* Bits() const { return bits_.data(); }

private:
    void Paint(Wide x, Wide y, Color color) {
        if (x < 0 || x >= Canvas::kWidth || y < 0 || y >= Canvas::kHeight) return;
        bits_[static_cast<std::size_t>(y * Canvas::kWidth + x)] = kOpaque | (color & 0xFFFFFFu);
    }

    std::vector<std::uint32_t> bits_;
    Color pen_ = 0;
    Color brush_ = 0xFFFFFFu;
    Canvas::PenStyle style_ = Canvas::PenStyle::Solid;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// Mostly around the surface, sometimes at the ends of the range, sometimes anywhere.
std::int32_t Coordinate(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return input.ConsumeIntegralInRange(-kNearby, kNearby);
        case 1:
            return input.ConsumeBool() ? kMin + input.ConsumeIntegralInRange(0, kNearby)
                                       : kMax - input.ConsumeIntegralInRange(0, kNearby);
        default:
            return input.ConsumeIntegral<std::int32_t>();
    }
}

enum class Step {
    kMoveTo,
    kLineTo,
    kRectangle,
    kPenStyle,
    kPenColor,
    kBrushColor,
    kMaxValue = kBrushColor
};

void Run(Step step, FuzzedDataProvider& input, Canvas& canvas, Model& model) {
    switch (step) {
        case Step::kMoveTo: {
            const std::int32_t x = Coordinate(input), y = Coordinate(input);
            canvas.MoveTo(x, y);
            return model.MoveTo(x, y);
        }
        case Step::kLineTo: {
            const std::int32_t x = Coordinate(input), y = Coordinate(input);
            canvas.LineTo(x, y);
            return model.LineTo(x, y);
        }
        case Step::kRectangle: {
            const std::int32_t x1 = Coordinate(input), y1 = Coordinate(input);
            const std::int32_t x2 = Coordinate(input), y2 = Coordinate(input);
            canvas.Rectangle(x1, y1, x2, y2);
            return model.Rectangle(x1, y1, x2, y2);
        }
        case Step::kPenStyle: {
            const auto style =
                input.ConsumeBool() ? Canvas::PenStyle::Dot : Canvas::PenStyle::Solid;
            canvas.SetPenStyle(style);
            return model.SetStyle(style);
        }
        case Step::kPenColor: {
            const auto color = input.ConsumeIntegral<Color>();
            canvas.SetPenColor(color);
            return model.SetPen(color);
        }
        case Step::kBrushColor: {
            const auto color = input.ConsumeIntegral<Color>();
            canvas.SetBrushColor(color);
            return model.SetBrush(color);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Canvas canvas;
    Model model;
    constexpr std::size_t kBytes = sizeof(std::uint32_t) * Canvas::kWidth * Canvas::kHeight;
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        Run(input.ConsumeEnum<Step>(), input, canvas, model);
        Require(std::memcmp(canvas.Bits(), model.Bits(), kBytes) == 0,
                "the surface is the model's, pixel for pixel");
    }
    return 0;
}
