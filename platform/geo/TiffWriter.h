#pragma once
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/WorldFile.h"

namespace vorn {

// The registered coordinate system a GeoTIFF's keys name.
struct GeoTiffCrs {
    bool geographic = false;  // else projected
    int epsg = 0;             // its EPSG code, 1 to 32766
};

// Writes `image` as an uncompressed 8-bit RGB TIFF (alpha is dropped) recording
// `dpi` as its resolution. With `geo` the file is also a GeoTIFF: the pixel scale,
// the tie point of pixel (0, 0) at the origin, a projected model and pixels that
// cover areas; with `crs` too the model is that system's (else projected, with
// no system named). The file is written beside the target and renamed over it when
// complete, so a failure leaves an existing target as it was. Empty on success,
// else why the image could not be written.
std::string writeTiff(const std::string& path, const RasterImage& image,
                      const std::optional<GeoReference>& geo, double dpi = 300,
                      const std::optional<GeoTiffCrs>& crs = std::nullopt);

}  // namespace vorn
