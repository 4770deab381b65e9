#pragma once
#include <functional>
#include <string>

namespace vorn::gis {

// One straight piece of a line layer with its one number attribute.
struct LinePiece {
    double x0, y0, x1, y1;
    double value;
};

// Whether `path` names a line layer this writer makes: GeoPackage (.gpkg),
// shapefile (.shp) or GeoJSON (.geojson, .json), any case.
bool isLineLayerPath(const std::string& path);

// Writes the pieces as line strings of one layer named after the file, with
// the number attribute `field` and the coordinate system `crsWkt` (none when
// empty). The pieces come from `next`, which fills its argument and returns
// false at the end. The dataset is made beside the target under a temporary
// name and renamed over it (with a shapefile's .shx, .dbf, .prj and .cpg)
// only when GDAL has closed it without error; the error, or empty.
std::string writeLineLayer(const std::string& path, const std::string& field,
                           const std::string& crsWkt, const std::function<bool(LinePiece&)>& next);

}  // namespace vorn::gis
