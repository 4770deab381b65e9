#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gis/ElevationGrid.h"
#include "model/Tin.h"

namespace vorn::gis {

// What GDAL makes of a file: a raster (GeoTIFF, ASCII grid, ...), a vector
// source (shapefile, GeoPackage, GeoJSON, DXF, ...) or nothing it can open.
enum class GisKind { none, raster, vector };
GisKind gisKindOf(const std::string& path);

// A DEM's first band with its georeference; cells equal to the band's nodata
// value, or NaN, are unknown. A rotated georeference is kept as it is.
struct RasterReadResult {
    ElevationGrid grid;
    std::string crs;           // WKT; empty when the raster names none
    std::int64_t unknown = 0;  // cells without an elevation
    std::string error;         // empty on success
    bool cancelled = false;
};
RasterReadResult readElevationGrid(const std::string& path, const ProgressCallback& progress = {},
                                   const std::function<bool()>& cancel = {});

struct Vertex {
    double x, y, z;
};
struct Polyline {
    std::vector<Vertex> vertices;
    bool hasZ = false;  // z from the geometry or the attribute; else to be draped
};
struct Polygon {
    std::vector<std::vector<Vertex>> rings;  // the exterior first, then the holes
    bool hasZ = false;
};

// The lines and polygons of every layer of a vector source. Multi-part and
// curved geometries are split and made linear; points and empty or missing
// geometries are counted and skipped. With `zField` every vertex takes the
// feature's value of that attribute (a feature without one is skipped), else
// its z when the geometry has z.
struct VectorReadResult {
    std::vector<Polyline> lines;
    std::vector<Polygon> polygons;
    std::string crs;  // WKT of the first layer that names one
    std::int64_t features = 0;
    std::int64_t skipped = 0;  // features that gave no line or polygon
    std::string error;
    bool cancelled = false;
};
VectorReadResult readVectorFeatures(const std::string& path, const std::string& zField = {},
                                    const ProgressCallback& progress = {},
                                    const std::function<bool()>& cancel = {});

}  // namespace vorn::gis
