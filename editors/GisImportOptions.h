#pragma once
#include <string>

#include "gis/GridThinning.h"

namespace vorn {

// How an import through GDAL reads its source.
struct GisImportOptions {
    gis::Thinning thinning;  // rasters: every cell, a stride or a vertical error
    std::string zField;      // lines and polygons: z from this attribute
    bool drape = false;      // lines: z from the TIN even where the geometry has z
    // WKT of the system to reproject the source into; empty: none, and a source
    // in another system than the document's is refused.
    std::string targetCrs;
};

}  // namespace vorn
