#pragma once
#include <QImage>
#include <QPoint>

#include "platform/Canvas.h"

class QPainter;
class QPaintDevice;

namespace vorn {

// The memory picture a window draws its whole pass into, so that the window
// receives it in one copy and never shows a half-drawn picture. The image is
// kept between passes and only reallocated when the window's size changes.
//
//   QImage& picture = buffer.prepare(*this, background);
//   { QPainter p(&picture); QtCanvas canvas(p); pass.draw(canvas); }
//   QPainter window(this);
//   buffer.copyTo(window);
class OffscreenBuffer {
public:
    // An image of the target's size and logical resolution, filled with the
    // background colour.
    QImage& prepare(const QPaintDevice& target, Rgb background);
    QImage& prepare(int width, int height, double dpiX, double dpiY, Rgb background);

    // Copies the picture to the painter with its top-left corner at `at`: the
    // pixels replace what is there (no blending).
    void copyTo(QPainter& target, QPoint at = {}) const;

    // Frees the image (e.g. while the window is hidden).
    void release() { image_ = QImage(); }

    const QImage& image() const { return image_; }

private:
    QImage image_;
};

}  // namespace vorn
