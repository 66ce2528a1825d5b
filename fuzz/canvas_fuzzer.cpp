// Draws lines and rectangles with arbitrary 32-bit coordinates, pen styles and colours, and
// after every drawing compares the surface with a model that applies the rules pixel by pixel.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "canvas_model.h"
#include "core/canvas.h"
#include "require.h"

namespace {

using core::Canvas;
using core::Color;
using fuzz::Require;

constexpr int kMaxSteps = 16;
constexpr int kNearby = 1000;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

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

void Run(Step step, FuzzedDataProvider& input, Canvas& canvas, fuzz::CanvasModel& model) {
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
    // Fresh surfaces are copied over reused ones: filling new ones costs more than the drawing.
    static const Canvas kFreshCanvas;
    static const fuzz::CanvasModel kFreshModel;
    static Canvas canvas;
    static fuzz::CanvasModel model;
    canvas = kFreshCanvas;
    model = kFreshModel;

    FuzzedDataProvider input(data, size);
    constexpr std::size_t kBytes = sizeof(std::uint32_t) * Canvas::kWidth * Canvas::kHeight;
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        Run(input.ConsumeEnum<Step>(), input, canvas, model);
        Require(std::memcmp(canvas.Bits(), model.Bits(), kBytes) == 0,
                "the surface is the model's, pixel for pixel");
    }
    return 0;
}
