/*
 * Maps a pass's logical positions and sizes onto its canvas: on a window, printer or metafile they
 * pass through unchanged in twips, while on an export image twips are divided by twipsPerPixel,
 * sizes are also multiplied by the enlargement, and y is flipped to run down.
 */
#include "render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"

namespace vorn {

ExportScaling ExportScaling::forImage(int imageWidth, int clientWidth, double twipsPerPixel) {
    ExportScaling s;
    s.twipsPerPixel = twipsPerPixel;
    if (clientWidth > 0) {
        s.enlargement = static_cast<double>(imageWidth) / clientWidth;
        // Example: a 2400-pixel image from an 800-pixel window gives enlargement 3.0 and
        // wholeEnlargement 3; from 700 pixels, 3.43 and 3; a client width of 0 or below keeps both
        // at 1.
        s.wholeEnlargement = std::clamp(imageWidth / clientWidth, 1, 3);
    }
    return s;
}

DrawContext::DrawContext(Canvas& c, DrawTarget t, const ViewTransform& tr, const WorldBox& b,
                         ExportScaling s)
    : canvas(c), target(t), transform(tr), box(b), scaling(s), near(b) {}

DrawContext::DrawContext(const DrawContext& whole, Canvas& c, const WorldBox& n)
    : canvas(c),
      target(whole.target),
      transform(whole.transform),
      box(whole.box),
      scaling(whole.scaling),
      near(n) {}

int DrawContext::baseMargin() const {
    return target == DrawTarget::Printer ? Margins::kPrintBase : Margins::kScreenBase;
}

int DrawContext::penWidth() const {
    if (!exportImage()) return 1;
    // An enlargement of 1.5 gives a 2-pixel pen; any enlargement up to 1 gives 1.
    return std::max(1, static_cast<int>(std::ceil(scaling.enlargement)));
}

Pen DrawContext::pen(Rgb colour, PenStyle style) const { return Pen{style, penWidth(), colour}; }

CanvasPoint DrawContext::toCanvas(LogicalPoint p) const {
    if (!exportImage()) return {p.x, p.y};
    return {roundHalfAwayFromZero(p.x / scaling.twipsPerPixel),
            roundHalfAwayFromZero(-p.y / scaling.twipsPerPixel)};
}

int DrawContext::size(int twips) const {
    if (!exportImage()) return twips;
    // Fractions are cut off: 150 twips at 15 per pixel and enlargement 1.5 give 15 pixels.
    return static_cast<int>(twips / scaling.twipsPerPixel * scaling.enlargement);
}

CanvasPoint DrawContext::offset(CanvasPoint p, int dxTwips, int dyTwips) const {
    if (!exportImage()) return {p.x + dxTwips, p.y + dyTwips};
    // Pixels run down, so an upward twip offset is subtracted.
    return {p.x + size(dxTwips), p.y - size(dyTwips)};
}

CanvasRect DrawContext::around(CanvasPoint p, int low, int high) const {
    const CanvasPoint a = offset(p, -low, -low);
    const CanvasPoint b = offset(p, high, high);
    return {a.x, a.y, b.x, b.y};
}

}  // namespace vorn
