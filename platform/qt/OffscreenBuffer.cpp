/*
 * Keeps one RGB32 image between window passes. prepare resizes it only when the size changes and
 * refills it every time. copyTo writes it out without blending.
 */
#include "platform/qt/OffscreenBuffer.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace vorn {

namespace {
constexpr double kInchesPerMetre = 1.0 / 0.0254;
int dotsPerMetre(double dpi) { return static_cast<int>(dpi * kInchesPerMetre + 0.5); }
}  // namespace

QImage& OffscreenBuffer::prepare(const QPaintDevice& target, Rgb background) {
    return prepare(target.width(), target.height(), target.logicalDpiX(), target.logicalDpiY(),
                   background);
}

QImage& OffscreenBuffer::prepare(int width, int height, double dpiX, double dpiY, Rgb background) {
    // A hidden or empty window still gets a 1 x 1 image, never a null one.
    width = std::max(1, width);
    height = std::max(1, height);
    if (image_.width() != width || image_.height() != height) {
        image_ = QImage(width, height, QImage::Format_RGB32);
    }
    image_.setDotsPerMeterX(dotsPerMetre(dpiX));
    image_.setDotsPerMeterY(dotsPerMetre(dpiY));
    image_.fill(QColor(background.red, background.green, background.blue));
    return image_;
}

void OffscreenBuffer::copyTo(QPainter& target, QPoint at) const {
    if (image_.isNull()) return;
    // save and restore hand the caller's painter back with its own composition mode and opacity.
    target.save();
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.setOpacity(1.0);
    target.drawImage(at, image_);
    target.restore();
}

}  // namespace vorn
