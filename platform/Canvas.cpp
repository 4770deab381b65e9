/*
 * Default Canvas behaviour for every device: twip and pixel conversions that scale by the device's
 * resolution and negate y, drawEllipses calling drawEllipse per rectangle, and no band splitting.
 */
#include "platform/Canvas.h"

#include "platform/Rounding.h"

namespace vorn {

namespace {
constexpr double kTwipsPerInch = 1440.0;

int roundToInt(double v) { return roundHalfAwayFromZero(v); }
}  // namespace

CanvasPoint Canvas::twipsToPixels(CanvasPoint twips) const {
    // At 96 dots per inch, twips (1440, -1440) become pixels (96, 96); y is negated because twips
    // grow upward.
    return {roundToInt(twips.x * dotsPerInchX() / kTwipsPerInch),
            roundToInt(-twips.y * dotsPerInchY() / kTwipsPerInch)};
}

void Canvas::drawEllipses(std::span<const CanvasRect> bounds) {
    for (const CanvasRect& rect : bounds) drawEllipse(rect);
}

std::optional<Canvas::Bands> Canvas::splitRows(int) { return std::nullopt; }

void Canvas::joinBands(Bands&) {}

CanvasPoint Canvas::pixelsToTwips(CanvasPoint pixels) const {
    return {roundToInt(pixels.x * kTwipsPerInch / dotsPerInchX()),
            roundToInt(-pixels.y * kTwipsPerInch / dotsPerInchY())};
}

}  // namespace vorn
