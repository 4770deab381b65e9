/*
 * Allocates an opaque RGB32 image, records the resolution in it and fills it with the background.
 * It then opens a QPainter and QtCanvas on the image for the surface's lifetime. pixels and
 * cropped copy rows out with the alpha byte forced to 255.
 */
#include "platform/qt/ImageSurface.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {
constexpr double kInchesPerMetre = 1.0 / 0.0254;
}

ImageSurface::ImageSurface(int width, int height, Rgb background, double dpi) {
    if (width < 1 || height < 1) {
        error_ = "an image of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels has no area";
    } else {
        image_ = QImage(width, height, QImage::Format_RGB32);
        if (image_.isNull()) {
            error_ = "not enough memory for an image of " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels";
        }
    }
    // Keeps a device under the painter and canvas even after a failed size, so canvas() has
    // something to draw on.
    if (image_.isNull()) image_ = QImage(1, 1, QImage::Format_RGB32);
    // At 96 dpi: 96 / 0.0254 = 3779.53, plus 0.5 truncates to 3780 dots per metre.
    const int dotsPerMetre = static_cast<int>(dpi * kInchesPerMetre + 0.5);
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.fill(QColor(background.red, background.green, background.blue));
    painter_ = std::make_unique<QPainter>(&image_);
    canvas_ = std::make_unique<QtCanvas>(*painter_, dpi, dpi);
}

ImageSurface::~ImageSurface() {
    // The canvas draws through the painter, so it goes first; the painter is then ended before the
    // image it holds is destroyed.
    canvas_.reset();
    painter_->end();
}

RasterImage ImageSurface::pixels() const {
    return cropped({0, 0, image_.width(), image_.height()});
}

RasterImage ImageSurface::cropped(const CanvasRect& devicePixels) const {
    // Corners are ordered and clamped: (50, 40) to (10, -5) on a 30 x 30 image gives left 10, top
    // 0, right 30, bottom 30, a 20 x 30 result.
    const int left = std::max(0, std::min(devicePixels.left, devicePixels.right));
    const int top = std::max(0, std::min(devicePixels.top, devicePixels.bottom));
    const int right = std::min(image_.width(), std::max(devicePixels.left, devicePixels.right));
    const int bottom = std::min(image_.height(), std::max(devicePixels.top, devicePixels.bottom));
    RasterImage result;
    if (right <= left || bottom <= top) return result;
    result.width = right - left;
    result.height = bottom - top;
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    for (int y = top; y < bottom; ++y) {
        // Read through the const scan line: the painter still holds the image.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
        std::uint32_t* out =
            result.pixels.data() + static_cast<std::size_t>(y - top) * result.width;
        for (int x = 0; x < result.width; ++x) out[x] = row[left + x] | 0xff000000u;
    }
    return result;
}

}  // namespace vorn
