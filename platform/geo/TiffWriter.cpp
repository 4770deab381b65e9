/*
 * Writes a RasterImage as an uncompressed RGB TIFF, optionally with GeoTIFF tags and keys.
 * writeTiff checks its arguments, creates a TemporaryFile beside the target, and inside a scope
 * opens it through TiffFile, sets the image tags, then the geo tags and keys, writes each row as a
 * scanline and finishes the directory. Errors from libtiff, and from libgeotiff through
 * onGeoTiffError, collect in that TiffFile and become the returned message. Only after the
 * TiffFile's scope ends is the temporary file renamed over the target.
 */
#include "platform/geo/TiffWriter.h"

#include <fcntl.h>
#include <geotiff.h>
#include <geovalues.h>
#include <unistd.h>
#include <xtiffio.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/geo/TiffFile.h"

namespace vorn {

namespace {

// The user data is the TiffFile given to GTIFNewEx in writeGeoTags, so libgeotiff's messages join
// that file's errors; vsnprintf cuts a message at 511 characters.
void onGeoTiffError(GTIF* gtif, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    static_cast<TiffFile*>(GTIFGetUserData(gtif))->reportError(text);
}

// The model type, and the system's EPSG code when one is known.
bool writeCrsKeys(GTIF* keys, const std::optional<GeoTiffCrs>& crs) {
    // Without a crs the model is projected and no system key is written.
    const bool geographic = crs && crs->geographic;
    if (GTIFKeySet(keys, GTModelTypeGeoKey, TYPE_SHORT, 1,
                   geographic ? ModelTypeGeographic : ModelTypeProjected) == 0)
        return false;
    if (!crs) return true;
    return GTIFKeySet(keys, geographic ? GeographicTypeGeoKey : ProjectedCSTypeGeoKey, TYPE_SHORT,
                      1, crs->epsg) != 0;
}

bool writeGeoTags(TiffFile& file, const GeoReference& geo, const std::optional<GeoTiffCrs>& crs) {
    TIFF* tiff = file.get();
    // The tie point puts raster (0, 0) at world (originX, originY), so readGeoTiffReference
    // recovers the same origin; the Y scale is written as given, and the reader takes its
    // magnitude.
    double scale[3] = {geo.pixelSizeX, geo.pixelSizeY, 0};
    double tiePoint[6] = {0, 0, 0, geo.originX, geo.originY, 0};
    if (TIFFSetField(tiff, TIFFTAG_GEOPIXELSCALE, 3, scale) != 1) return false;
    if (TIFFSetField(tiff, TIFFTAG_GEOTIEPOINTS, 6, tiePoint) != 1) return false;

    // The key handle is freed by GTIFFree on every return below.
    const std::unique_ptr<GTIF, void (*)(GTIF*)> keys(GTIFNewEx(tiff, &onGeoTiffError, &file),
                                                      &GTIFFree);
    if (!keys) return false;
    // The keys exist only in the handle until GTIFWriteKeys stores them in the TIFF's tags, so it
    // must come after every GTIFKeySet.
    return writeCrsKeys(keys.get(), crs) &&
           GTIFKeySet(keys.get(), GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea) != 0 &&
           GTIFWriteKeys(keys.get()) != 0;
}

bool writeImageTags(TIFF* tiff, const RasterImage& image, double dpi) {
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) == 1 &&
           TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) == 1 &&
           TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) == 1 &&
           TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) == 1 &&
           TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
           TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
           TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
           TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
           TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0)) == 1 &&
           TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1 &&
           TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi) == 1 &&
           TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi) == 1;
}

// Each pixel is read as 0x..RRGGBB with the top byte ignored: 0xFF336699 becomes the bytes 0x33,
// 0x66, 0x99.
bool writePixels(TIFF* tiff, const RasterImage& image) {
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> row(width * 3);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* source = image.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(source[x] >> 16);
            row[3 * x + 1] = static_cast<std::uint8_t>(source[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(source[x]);
        }
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) != 1) {
            return false;
        }
    }
    return true;
}

bool isFinite(const GeoReference& geo) {
    return std::isfinite(geo.pixelSizeX) && std::isfinite(geo.pixelSizeY) &&
           std::isfinite(geo.originX) && std::isfinite(geo.originY);
}

}  // namespace

std::string writeTiff(const std::string& path, const RasterImage& image,
                      const std::optional<GeoReference>& geo, double dpi,
                      const std::optional<GeoTiffCrs>& crs) {
    const std::string failure = "cannot write " + path + ": ";
    // A 100 by 50 image needs exactly 5000 pixels; the sizes are multiplied as size_t.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) *
                                                    static_cast<std::size_t>(image.height)) {
        return failure + "the image has no pixels or fewer than its size needs";
    }
    // Written as !(dpi > 0) so that NaN, for which every comparison is false, is refused too.
    if (!(dpi > 0) || !std::isfinite(dpi)) return failure + "the resolution is not positive";
    if (geo && !isFinite(*geo)) return failure + "the georeference is not a set of numbers";
    // Codes from 32767 up are GeoTIFF's own (user-defined, private).
    if (crs && (crs->epsg < 1 || crs->epsg >= KvUserDefined))
        return failure + "the coordinate system's code " + std::to_string(crs->epsg) +
               " is no registered system's";

    // The temporary file is unlinked on destruction unless moveTo succeeded, so every early return
    // below removes the partial output.
    TemporaryFile temporary(path);
    if (temporary.path().empty()) {
        return failure + "cannot create a temporary file beside it: " + temporary.error();
    }
    {
        TiffFile file(temporary.path(), "w");
        if (!file) return failure + file.error();
        if (!writeImageTags(file.get(), image, dpi) || (geo && !writeGeoTags(file, *geo, crs)) ||
            !writePixels(file.get(), image) || TIFFWriteDirectory(file.get()) != 1) {
            return failure + file.error();
        }
    }
    // If the rename fails, the temporary file's path is kept and its destructor removes it,
    // leaving the target untouched.
    const std::string moveError = temporary.moveTo(path);
    if (!moveError.empty()) return failure + moveError;
    return {};
}

}  // namespace vorn
