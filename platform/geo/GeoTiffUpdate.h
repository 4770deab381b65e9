#pragma once
#include <optional>
#include <string>

#include "platform/WorldFile.h"

namespace vorn {

// The GeoTIFF tags the photo dialog shows: the pixel scale and the first tie
// point (raster position and world position), each 0 where the tag is missing.
struct GeoTiffTags {
    double pixelScaleX = 0;
    double pixelScaleY = 0;
    double tiePixelX = 0;
    double tiePixelY = 0;
    double tieWorldX = 0;
    double tieWorldY = 0;

    // Any of the four values the dialog judges by is not 0.
    bool georeferenced() const {
        return pixelScaleX != 0 || pixelScaleY != 0 || tieWorldX != 0 || tieWorldY != 0;
    }
    // The upper-left corner and pixel sizes (magnitudes) these tags give.
    GeoReference georeference() const;
};

// Nullopt when the file cannot be opened as a TIFF.
std::optional<GeoTiffTags> readGeoTiffTags(const std::string& path);

// Copies the TIFF `source` to `target` with `geo` as its GeoTIFF tags: the pixel
// scale and a tie point of raster (0, 0) at the upper-left corner. The pixels are
// copied as they are stored (strips or tiles, compression, palette, alpha), the
// source's GeoTIFF keys are kept (its projection) with pixels marked as areas,
// and any other placement tag is dropped. The copy goes to a temporary file
// beside the target, renamed over it when complete; `target` may be `source`.
// Empty on success, else why it failed.
std::string copyTiffWithGeoReference(const std::string& source, const std::string& target,
                                     const GeoReference& geo);

}  // namespace vorn
