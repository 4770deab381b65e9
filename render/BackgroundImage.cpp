#include "render/BackgroundImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/DrawContext.h"

namespace vorn {

void BackgroundImage::place(RasterImage newImage, double sizeX, double sizeY, double x, double y) {
    image = std::move(newImage);
    // A world file gives the y size negative for north-up images; the placement
    // below already runs south from the origin.
    pixelSizeX = std::fabs(sizeX);
    pixelSizeY = std::fabs(sizeY);
    originX = x;
    originY = y;
    adjusted = false;
    adjustedOriginX = x;
    adjustedOriginY = y;
}

void BackgroundImage::nudge(int dx, int dy) {
    if (!adjusted) {
        adjustedOriginX = originX;
        adjustedOriginY = originY;
        adjusted = true;
    }
    adjustedOriginX += dx * kNudgeStep;
    adjustedOriginY += dy * kNudgeStep;
}

namespace {

// (v - origin) / scale truncated toward zero, held within the range drawing
// offsets can still be added to.
int truncatedLogical(double v, double origin, double scale) {
    const double logical = (v - origin) / scale;
    if (std::isnan(logical)) return 0;
    constexpr double limit = ViewTransform::kLogicalLimit;
    return static_cast<int>(std::clamp(logical, -limit, limit));
}

CanvasPoint toDevicePixels(const DrawContext& context, double x, double y) {
    const ViewTransform& t = context.transform;
    const LogicalPoint logical{truncatedLogical(x, t.xOrigin, t.scale),
                               truncatedLogical(y, t.yOrigin, t.scale)};
    if (context.exportImage()) return context.toCanvas(logical);
    return context.canvas.twipsToPixels({logical.x, logical.y});
}

}  // namespace

void drawBackgroundImage(const DrawContext& context, const BackgroundImage& background) {
    if (!background.loaded() || context.target == DrawTarget::Printer) return;
    const double left = background.usedOriginX();
    const double top = background.usedOriginY();
    const double right = left + background.image.width * background.pixelSizeX;
    const double bottom = top - background.image.height * background.pixelSizeY;
    const CanvasPoint upperLeft = toDevicePixels(context, left, top);
    const CanvasPoint lowerRight = toDevicePixels(context, right, bottom);
    context.canvas.drawImage({upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y},
                             background.image);
}

}  // namespace vorn
