/*
 * Reads a TIFF's georeference and the pixels of its first image, each function opening its own
 * TiffFile so libtiff's messages are kept rather than printed. readGeoTiffReference pulls the
 * pixel-scale and tie-point doubles through doublesOf and turns them into an upper-left origin.
 * readTiffImage first checks the size, libtiff's RGBA support and that the strips or tiles fit in
 * the file, then decodes the whole image at once. Both return nullopt on any failure, giving no
 * reason.
 */
#include "platform/geo/TiffReader.h"

#include <xtiffio.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/geo/TiffFile.h"

namespace vorn {

namespace {

// The most pixels decoded into memory (a gigabyte as 32-bit pixels): a damaged
// header cannot ask for more.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// The doubles of a GeoTIFF tag; empty when the file lacks it.
std::vector<double> doublesOf(TIFF* tiff, std::uint32_t tag) {
    const TIFFField* field = TIFFFindField(tiff, tag, TIFF_ANY);
    if (field == nullptr || TIFFFieldDataType(field) != TIFF_DOUBLE ||
        TIFFFieldPassCount(field) == 0) {
        return {};
    }
    double* values = nullptr;
    std::uint32_t count = 0;
    // Fields counted as TIFF_VARIABLE2 hand back a 32-bit count and the others a 16-bit one, so
    // the count's variable must match or TIFFGetField writes the wrong width.
    if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
        if (TIFFGetField(tiff, tag, &count, &values) != 1) return {};
    } else {
        std::uint16_t shortCount = 0;
        if (TIFFGetField(tiff, tag, &shortCount, &values) != 1) return {};
        count = shortCount;
    }
    if (values == nullptr) return {};
    return std::vector<double>(values, values + count);
}

}  // namespace

std::optional<GeoReference> readGeoTiffReference(const std::string& path) {
    TiffFile file(path, "r");
    if (!file) return std::nullopt;
    const std::vector<double> scale = doublesOf(file.get(), TIFFTAG_GEOPIXELSCALE);
    const std::vector<double> tiePoint = doublesOf(file.get(), TIFFTAG_GEOTIEPOINTS);
    if (scale.empty() && tiePoint.empty()) return std::nullopt;

    GeoReference geo;
    if (scale.size() >= 2) {
        geo.pixelSizeX = std::fabs(scale[0]);
        geo.pixelSizeY = std::fabs(scale[1]);
    }
    // With scale (2, 2) and tie point (10, 20) at (500000, 4000000): originX = 500000 - 10 * 2 =
    // 499980 and originY = 4000000 + 20 * 2 = 4000040.
    if (tiePoint.size() >= 6) {
        // Tie point: raster (i, j) sits at world (x, y); rows run south.
        geo.originX = tiePoint[3] - tiePoint[0] * geo.pixelSizeX;
        geo.originY = tiePoint[4] + tiePoint[1] * geo.pixelSizeY;
    }
    // A NaN or infinite scale or tie point gives no georeference at all rather than a partial one.
    const bool finite = std::isfinite(geo.pixelSizeX) && std::isfinite(geo.pixelSizeY) &&
                        std::isfinite(geo.originX) && std::isfinite(geo.originY);
    if (!finite) return std::nullopt;
    return geo;
}

std::optional<RasterImage> readTiffImage(const std::string& path) {
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    TiffFile file(path, "r");
    if (!file) return std::nullopt;
    TIFF* tiff = file.get();

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0 ||
        std::uint64_t{width} * height > kMaxPixels) {
        return std::nullopt;
    }
    // The reason text is needed by TIFFRGBAImageOK but dropped here.
    char reason[1024];
    if (TIFFRGBAImageOK(tiff, reason) != 1 || !tiffDataLiesWithinFile(tiff, fileSize)) {
        return std::nullopt;
    }

    std::vector<std::uint32_t> abgr(std::size_t{width} * height);
    // Top-left orientation gives rows top first, and the final 1 stops at the first bad strip or
    // tile, which fails the read instead of leaving blank rows.
    if (TIFFReadRGBAImageOriented(tiff, width, height, abgr.data(), ORIENTATION_TOPLEFT, 1) != 1) {
        return std::nullopt;
    }
    RasterImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(abgr.size());
    for (std::size_t i = 0; i < abgr.size(); ++i) {
        const std::uint32_t p = abgr[i];
        // Alpha is discarded and each word is rebuilt from libtiff's ABGR order as opaque ARGB.
        image.pixels[i] = 0xFF000000u | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
    }
    return image;
}

}  // namespace vorn
