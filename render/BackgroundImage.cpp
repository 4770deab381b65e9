#include "render/BackgroundImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/DrawContext.h"

namespace vorn {

void BackgroundImage::place(RasterImage image, double sizeX, double sizeY, double x, double y) {
    place(std::make_shared<RasterPhoto>(std::move(image)), sizeX, sizeY, x, y);
}

void BackgroundImage::place(std::shared_ptr<const Photo> newPhoto, double sizeX, double sizeY,
                            double x, double y) {
    photo = std::move(newPhoto);
    // A world file gives the y size negative for north-up images; the placement
    // below already runs south from the origin.
    pixelSizeX = std::fabs(sizeX);
    pixelSizeY = std::fabs(sizeY);
    originX = x;
    originY = y;
    adjusted = false;
    adjustedOriginX = x;
    adjustedOriginY = y;
    ++placements;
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
    const Photo& photo = *background.photo;
    const double left = background.usedOriginX();
    const double top = background.usedOriginY();
    const double right = left + photo.width() * background.pixelSizeX;
    const double bottom = top - photo.height() * background.pixelSizeY;
    const CanvasPoint upperLeft = toDevicePixels(context, left, top);
    const CanvasPoint lowerRight = toDevicePixels(context, right, bottom);
    const double deviceWidth = lowerRight.x - upperLeft.x;
    const double deviceHeight = lowerRight.y - upperLeft.y;
    if (deviceWidth <= 0 || deviceHeight <= 0) return;

    // The image pixels that fall on the device, a pixel wider on each side.
    const double perX = photo.width() / deviceWidth;  // image pixels per device pixel
    const double perY = photo.height() / deviceHeight;
    const int deviceRight = context.canvas.deviceWidth();
    const int deviceBottom = context.canvas.deviceHeight();
    auto pixel = [](double v, double limit) { return static_cast<int>(std::clamp(v, 0.0, limit)); };
    const PixelArea shown{
        pixel(std::floor((0 - upperLeft.x) * perX) - 1, photo.width()),
        pixel(std::floor((0 - upperLeft.y) * perY) - 1, photo.height()),
        pixel(std::ceil((deviceRight - upperLeft.x) * perX) + 1, photo.width()),
        pixel(std::ceil((deviceBottom - upperLeft.y) * perY) + 1, photo.height())};
    if (shown.empty()) return;
    // Whole image pixels a step; a photograph larger on the device than its
    // pixels is stretched by the canvas.
    const int step = std::max(1, static_cast<int>(std::min(perX, perY)));
    const Photo::Sample sample = photo.sample(shown, step);
    if (sample.image.empty()) return;

    // The device rectangle of what the sample covers, on the same line as the
    // whole image's corners: a sample of the whole image lands on them exactly.
    auto deviceX = [&](int x) { return upperLeft.x + static_cast<int>(std::lround(x / perX)); };
    auto deviceY = [&](int y) { return upperLeft.y + static_cast<int>(std::lround(y / perY)); };
    const PixelArea& c = sample.covered;
    context.canvas.drawImage({deviceX(c.left), deviceY(c.top), deviceX(c.right), deviceY(c.bottom)},
                             sample.image);
}

}  // namespace vorn
