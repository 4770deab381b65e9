#pragma once
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/qt/QtCanvas.h"

namespace vorn {

// An off-screen picture: an opaque image of a given pixel size, filled with a
// background colour, with a canvas drawing on it. The resolution (default 96
// dots per inch) is both recorded in the image and used by the canvas to
// convert twips, so an export image behaves like a display surface.
class ImageSurface {
public:
    // A size below 1 pixel, or one that cannot be allocated, leaves a 1 x 1
    // surface with ok() false and error() saying why.
    ImageSurface(int width, int height, Rgb background = {255, 255, 255}, double dpi = 96.0);
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;
    ~ImageSurface();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    Canvas& canvas() { return *canvas_; }
    // The picture as drawn so far (read-only; the canvas keeps drawing on it).
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    RasterImage pixels() const;
    // The part of the picture inside the rectangle (device pixels, half-open,
    // any two corners), limited to the image; empty when nothing is left.
    RasterImage cropped(const CanvasRect& devicePixels) const;

private:
    std::string error_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

}  // namespace vorn
