/*
 * Opens GIS files read-only through GDAL. It loads either band 1 of a raster into an
 * ElevationGrid, or the lines and polygons of every vector layer. Each open resets GDAL's error
 * state, so the reason given for a failure comes from that open. After each block of rows, or
 * every 1024th feature, progress is reported and cancel() is polled; a cancelled read returns what
 * it had, with cancelled set.
 */
#include "gis/GisSource.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>

#include "gis/GdalSession.h"

namespace vorn::gis {

namespace {

struct DatasetCloser {
    // Closing goes through GDALClose, so every early return releases the dataset.
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset open(const std::string& path, unsigned flags) {
    useGdal();
    CPLErrorReset();
    return Dataset(GDALDataset::Open(path.c_str(), flags | GDAL_OF_READONLY));
}

std::string wktOf(const OGRSpatialReference* srs) {
    if (srs == nullptr) return {};
    char* text = nullptr;
    const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
    std::string wkt;
    if (srs->exportToWkt(&text, options) == OGRERR_NONE && text != nullptr) wkt = text;
    CPLFree(text);
    return wkt;
}

std::vector<Vertex> verticesOf(const OGRSimpleCurve& curve, bool useZ, double z) {
    std::vector<Vertex> vertices;
    vertices.reserve(curve.getNumPoints());
    for (int i = 0; i < curve.getNumPoints(); ++i)
        vertices.push_back({curve.getX(i), curve.getY(i), useZ ? curve.getZ(i) : z});
    return vertices;
}

// Adds the lines and polygons of one geometry; false when it holds neither.
bool collect(const OGRGeometry& geometry, bool fieldZ, double z, VectorReadResult& out) {
    const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
    // An attribute z gives every vertex that value and marks the shape 3D even when the geometry
    // is flat. Without an attribute, the geometry's own z is used if it has one; otherwise z is 0
    // and the shape is flat.
    const bool hasZ = fieldZ || geometry.Is3D();
    const bool useZ = !fieldZ && geometry.Is3D();
    if (geometry.IsEmpty()) return false;
    if (type == wkbLineString) {
        out.lines.push_back({verticesOf(*geometry.toLineString(), useZ, z), hasZ});
        return true;
    }
    if (type == wkbPolygon) {
        Polygon polygon;
        polygon.hasZ = hasZ;
        // Rings come exterior first, then each hole, each as its own vertex list.
        for (const OGRLinearRing* ring : *geometry.toPolygon())
            polygon.rings.push_back(verticesOf(*ring, useZ, z));
        out.polygons.push_back(std::move(polygon));
        return true;
    }
    if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
        bool any = false;
        for (const OGRGeometry* part : *geometry.toGeometryCollection())
            any = collect(*part, fieldZ, z, out) || any;
        return any;
    }
    if (OGR_GT_IsCurve(type) || OGR_GT_IsSurface(type)) {
        std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
        // A curve is replaced by its linear approximation. If that gives back the same type,
        // recursing would never end, so the geometry counts as unusable.
        return linear != nullptr && wkbFlatten(linear->getGeometryType()) != type &&
               collect(*linear, fieldZ, z, out);
    }
    return false;
}

}  // namespace

GisKind gisKindOf(const std::string& path) {
    // Raster is tried first, so a file GDAL opens both ways counts as a raster. Each test dataset
    // closes at the end of its condition.
    if (open(path, GDAL_OF_RASTER)) return GisKind::raster;
    if (open(path, GDAL_OF_VECTOR)) return GisKind::vector;
    return GisKind::none;
}

RasterReadResult readElevationGrid(const std::string& path, const ProgressCallback& progress,
                                   const std::function<bool()>& cancel) {
    RasterReadResult result;
    const Dataset dataset = open(path, GDAL_OF_RASTER);
    if (!dataset || dataset->GetRasterCount() < 1) {
        result.error = withGdalReason("cannot read " + path + " as a raster");
        return result;
    }
    ElevationGrid& grid = result.grid;
    grid.columns = dataset->GetRasterXSize();
    grid.rows = dataset->GetRasterYSize();
    if (dataset->GetGeoTransform(grid.transform.data()) != CE_None)
        grid.transform = {0, 1, 0, static_cast<double>(grid.rows), 0, -1};
    result.crs = wktOf(dataset->GetSpatialRef());
    GDALRasterBand* band = dataset->GetRasterBand(1);
    int hasNodata = 0;
    const double nodata = band->GetNoDataValue(&hasNodata);
    grid.values.resize(grid.cells());
    grid.known.resize(grid.cells());
    constexpr int kRowsPerRead = 64;
    for (int row = 0; row < grid.rows; row += kRowsPerRead) {
        const int count = std::min(kRowsPerRead, grid.rows - row);
        // Reads up to 64 whole rows straight into the grid's memory as doubles. For example, 100
        // rows take two reads, of 64 and 36 rows, with progress 0.64 and then 1.0.
        double* values = grid.values.data() + grid.index(0, row);
        if (band->RasterIO(GF_Read, 0, row, grid.columns, count, values, grid.columns, count,
                           GDT_Float64, 0, 0, nullptr) != CE_None) {
            result.error = withGdalReason("cannot read " + path);
            return result;
        }
        for (std::int64_t i = grid.index(0, row); i < grid.index(0, row + count); ++i) {
            const double v = grid.values[i];
            // A NaN cell, or one equal to the band's nodata value, is marked unknown and counted
            // in unknown.
            const bool known = !std::isnan(v) && !(hasNodata != 0 && v == nodata);
            grid.known[i] = known ? 1 : 0;
            result.unknown += known ? 0 : 1;
        }
        if (progress) progress("Reading the raster", double(row + count) / grid.rows);
        // A cancelled or failed read returns the grid filled only up to its last complete block.
        if (cancel && cancel()) {
            result.cancelled = true;
            return result;
        }
    }
    return result;
}

VectorReadResult readVectorFeatures(const std::string& path, const std::string& zField,
                                    const ProgressCallback& progress,
                                    const std::function<bool()>& cancel) {
    VectorReadResult result;
    const Dataset dataset = open(path, GDAL_OF_VECTOR);
    if (!dataset) {
        result.error = withGdalReason("cannot read " + path + " as vector data");
        return result;
    }
    std::int64_t total = 0;
    // GetFeatureCount may return -1 when the count is not known, so it is clamped to 0; a total of
    // 0 means no progress is shown.
    for (OGRLayer* layer : dataset->GetLayers())
        total += std::max<GIntBig>(0, layer->GetFeatureCount());
    for (OGRLayer* layer : dataset->GetLayers()) {
        // The first layer that has a system gives the result its system; later layers are not
        // compared with it.
        if (result.crs.empty()) result.crs = wktOf(layer->GetSpatialRef());
        int field = -1;
        if (!zField.empty()) {
            field = layer->GetLayerDefn()->GetFieldIndex(zField.c_str());
            // A missing attribute in any layer ends the whole read with an error, keeping what
            // earlier layers gave.
            if (field < 0) {
                result.error =
                    path + ": layer " + layer->GetName() + " has no attribute \"" + zField + "\"";
                return result;
            }
        }
        layer->ResetReading();
        for (const auto& feature : *layer) {
            ++result.features;
            const OGRGeometry* geometry = feature->GetGeometryRef();
            const bool fieldZ = field >= 0;
            // A feature whose z attribute holds no value is skipped rather than placed at height
            // 0.
            const bool hasValue = !fieldZ || (feature->IsFieldSetAndNotNull(field) != 0);
            const double z = fieldZ && hasValue ? feature->GetFieldAsDouble(field) : 0.0;
            if (geometry == nullptr || !hasValue || !collect(*geometry, fieldZ, z, result))
                ++result.skipped;
            // The feature counter runs across all layers, so this check fires each time the count
            // reaches a multiple of 1024.
            if ((result.features & 0x3FF) == 0) {
                if (progress && total > 0)
                    progress("Reading the features",
                             static_cast<double>(result.features) / static_cast<double>(total));
                if (cancel && cancel()) {
                    result.cancelled = true;
                    return result;
                }
            }
        }
    }
    return result;
}

}  // namespace vorn::gis
