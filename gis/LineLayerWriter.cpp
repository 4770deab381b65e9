/*
 * Writes straight two-point line pieces into a GDAL vector dataset whose driver is chosen from the
 * file extension. writeLineLayer builds the dataset under a hidden temporary name beside the
 * target, creates one line layer with one real attribute, and feeds it features from the caller's
 * `next` inside a transaction where the driver allows one. After GDAL closes the dataset, the
 * global error state is checked. Only when no error is found are the temporary files (a
 * shapefile's sidecars too) renamed over the target; on any failure the temporaries are deleted.
 */
#include "gis/LineLayerWriter.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "gis/GdalSession.h"

namespace vorn::gis {

namespace fs = std::filesystem;

namespace {

// Lowercased so that ".SHP" or ".GeoJSON" pick the same driver as the lower-case forms.
std::string lowerExtension(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

// Null for any other extension; isLineLayerPath and writeLineLayer both rely on that.
const char* driverFor(const std::string& path) {
    const std::string e = lowerExtension(path);
    if (e == ".gpkg") return "GPKG";
    if (e == ".shp") return "ESRI Shapefile";
    if (e == ".geojson" || e == ".json") return "GeoJSON";
    return nullptr;
}

// The files a dataset at `path` consists of: a shapefile's sidecars too.
std::vector<fs::path> partsOf(const fs::path& path, bool shapefile) {
    // Index 0 is always the main file; the sidecars follow in a fixed order, so temporary and
    // target parts pair up by index when renaming.
    std::vector<fs::path> parts{path};
    if (shapefile)
        for (const char* e : {".shx", ".dbf", ".prj", ".cpg"})
            parts.push_back(fs::path(path).replace_extension(e));
    return parts;
}

// Errors are ignored, so parts that do not exist are no failure.
void removeAll(const std::vector<fs::path>& parts) {
    std::error_code ignored;
    for (const fs::path& p : parts) fs::remove(p, ignored);
}

// Closes the dataset on every early return from the writing block.
struct DatasetCloser {
    void operator()(GDALDataset* d) const { GDALClose(d); }
};

}  // namespace

bool isLineLayerPath(const std::string& path) { return driverFor(path) != nullptr; }

std::string writeLineLayer(const std::string& path, const std::string& field,
                           const std::string& crsWkt, const std::function<bool(LinePiece&)>& next) {
    useGdal();
    const char* driverName = driverFor(path);
    if (driverName == nullptr)
        return "cannot write " + path + ": not a .gpkg, .shp or .geojson file";
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    if (driver == nullptr)
        return "cannot write " + path + ": GDAL has no " + driverName + " driver";
    const bool shapefile = std::string(driverName) == "ESRI Shapefile";

    const fs::path target(path);
    const std::string stem = target.stem().string();
    // E.g. target /d/roads.shp in process 4711 gives /d/.roads.tmp4711.shp. Using the same
    // directory keeps the later rename within one filesystem.
    const fs::path temporary =
        target.parent_path() /
        ("." + stem + ".tmp" + std::to_string(::getpid()) + target.extension().string());
    const std::vector<fs::path> temporaryParts = partsOf(temporary, shapefile);
    // Clears leftovers of an earlier write with the same name, so the driver's Create does not
    // meet existing files.
    removeAll(temporaryParts);

    std::string error;
    {
        // Reset so that the CPLGetLastErrorType check after closing sees only errors raised by
        // this write.
        CPLErrorReset();
        std::unique_ptr<GDALDataset, DatasetCloser> dataset(
            driver->Create(temporary.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!dataset) return withGdalReason("cannot write " + path);
        std::unique_ptr<OGRSpatialReference, void (*)(OGRSpatialReference*)> srs(
            nullptr, [](OGRSpatialReference* s) { s->Release(); });
        if (!crsWkt.empty()) {
            srs.reset(new OGRSpatialReference());
            // Traditional GIS order keeps x as easting or longitude and y as northing or latitude,
            // whatever axis order the CRS authority defines.
            srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            // WKT that does not parse gives a layer without a CRS rather than a failed write.
            if (srs->SetFromUserInput(crsWkt.c_str()) != OGRERR_NONE) srs.reset();
        }
        // The layer takes the target's name, not the temporary one.
        OGRLayer* layer = dataset->CreateLayer(stem.c_str(), srs.get(), wkbLineString, nullptr);
        if (layer == nullptr) {
            error = withGdalReason("cannot write " + path);
        } else {
            // This is the layer's only field, so it is field 0 in SetField below.
            OGRFieldDefn definition(field.c_str(), OFTReal);
            if (layer->CreateField(&definition) != OGRERR_NONE)
                error = withGdalReason("cannot write " + path);
        }
        // A driver without transactions returns an error here; the features are then written
        // without one.
        const bool transaction = error.empty() && dataset->StartTransaction() == OGRERR_NONE;
        LinePiece piece{};
        // `next` is not called again once a write has failed.
        while (error.empty() && next(piece)) {
            OGRFeature feature(layer->GetLayerDefn());
            feature.SetField(0, piece.value);
            OGRLineString line;
            line.addPoint(piece.x0, piece.y0);
            line.addPoint(piece.x1, piece.y1);
            feature.SetGeometry(&line);
            if (layer->CreateFeature(&feature) != OGRERR_NONE)
                error = withGdalReason("cannot write " + path);
        }
        if (transaction && error.empty() && dataset->CommitTransaction() != OGRERR_NONE)
            error = withGdalReason("cannot write " + path);
        // Closing writes what is cached; GDAL reports its failures as errors.
        if (error.empty()) CPLErrorReset();
        // Released so the deleter does not close the dataset a second time; closing has to happen
        // before the files are renamed.
        GDALClose(dataset.release());
    }
    // CE_Failure and CE_Fatal both count as failure.
    if (error.empty() && CPLGetLastErrorType() >= CE_Failure)
        error = withGdalReason("cannot write " + path);
    if (!error.empty()) {
        removeAll(temporaryParts);
        return error;
    }
    // Each part over its target; a shapefile's parts that were not made are
    // removed from the target too, so no stale sidecar stays beside it.
    const std::vector<fs::path> targetParts = partsOf(target, shapefile);
    for (std::size_t i = 0; i < temporaryParts.size(); ++i) {
        std::error_code failure;
        // A shapefile part that was not made (e.g. .prj without a CRS) is removed from beside the
        // target. The main file, at index 0, is never removed this way.
        if (fs::exists(temporaryParts[i])) {
            fs::rename(temporaryParts[i], targetParts[i], failure);
            // The remaining temporaries are deleted; parts already moved stay over the target.
            if (failure) {
                removeAll(temporaryParts);
                return "cannot write " + targetParts[i].string() + ": " + failure.message();
            }
        } else if (i > 0) {
            fs::remove(targetParts[i], failure);
        }
    }
    return {};
}

}  // namespace vorn::gis
