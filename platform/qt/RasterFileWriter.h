#pragma once
#include <QImage>
#include <string>

#include "platform/Canvas.h"

namespace vorn {

// Writes a raster picture in the format named by the path's lower-cased
// extension: "png", "jpg" or "jpeg" (the encoder's default quality), "bmp",
// and "tif"/"tiff" where the toolkit has a TIFF writer. The picture is encoded
// in memory and the file written whole or not at all, so a failure leaves an
// existing file untouched. Empty on success, else why nothing was written.
std::string writeRasterFile(const std::string& path, const QImage& image);
std::string writeRasterFile(const std::string& path, const RasterImage& image);

}  // namespace vorn
