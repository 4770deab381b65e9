#pragma once
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/WorldFile.h"

namespace vorn {

// The georeference in a TIFF's GeoTIFF tags: the pixel scale (as magnitudes) and
// the world position of the upper-left corner, found from the first tie point
// and the scale. A missing scale or tie point reads as zeros; nullopt when the
// file is not a readable TIFF or has neither tag.
std::optional<GeoReference> readGeoTiffReference(const std::string& path);

// The pixels of a TIFF's first image, opaque 0xFFRRGGBB, rows top first. Any
// layout libtiff can convert to RGB is read. Nullopt for a file that is not a TIFF,
// is cut short or is too large to hold.
std::optional<RasterImage> readTiffImage(const std::string& path);

}  // namespace vorn
