#pragma once
#include <QImage>

#include "platform/Canvas.h"

namespace vorn {

// Copies between the toolkit-free RasterImage (0xAARRGGBB words, rows top
// first) and QImage. An empty RasterImage gives a null QImage and back.
QImage toQImage(const RasterImage& image);
RasterImage toRasterImage(const QImage& image);

}  // namespace vorn
