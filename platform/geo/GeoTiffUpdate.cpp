/*
 * Reads the GeoTIFF placement of a TIFF, and writes a copy of the TIFF with a new placement.
 * copyTiffWithGeoReference checks the georeference and the source's strip or tile extents, then
 * writes into a temporary file beside the target. It writes the layout tags first, then the
 * projection keys with the new pixel scale and tie point, then the stored strips or tiles byte for
 * byte, and finally the directory. Errors from libtiff and libgeotiff are both collected in the
 * target TiffFile, and its first message becomes the reason returned.
 */
#include "platform/geo/GeoTiffUpdate.h"

#include <geotiff.h>
#include <geovalues.h>
#include <xtiffio.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/geo/TiffFile.h"

namespace vorn {

namespace {

// The values of an array tag whatever its count width; empty when missing.
template <class T>
std::vector<T> arrayOf(TIFF* tiff, std::uint32_t tag) {
    const TIFFField* field = TIFFFindField(tiff, tag, TIFF_ANY);
    // A tag whose values are not passed with a count is not an array here and gives an empty
    // result.
    if (field == nullptr || TIFFFieldPassCount(field) == 0) return {};
    T* values = nullptr;
    std::uint32_t count = 0;
    // Fields declared TIFF_VARIABLE2 take a 32-bit count pointer and the rest a 16-bit one, so the
    // count variable must match the field.
    if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
        if (TIFFGetField(tiff, tag, &count, &values) != 1) return {};
    } else {
        std::uint16_t shortCount = 0;
        if (TIFFGetField(tiff, tag, &shortCount, &values) != 1) return {};
        count = shortCount;
    }
    if (values == nullptr) return {};
    // The values are copied out because libtiff keeps ownership of the array it returned.
    return std::vector<T>(values, values + count);
}

template <class T>
bool setArray(TIFF* tiff, std::uint32_t tag, std::vector<T>& values) {
    const TIFFField* field = TIFFFindField(tiff, tag, TIFF_ANY);
    if (field == nullptr) return false;
    // The count argument follows the field's declared width: a 32-bit count for TIFF_VARIABLE2,
    // otherwise an int.
    if (TIFFFieldWriteCount(field) == TIFF_VARIABLE2)
        return TIFFSetField(tiff, tag, static_cast<std::uint32_t>(values.size()), values.data()) ==
               1;
    return TIFFSetField(tiff, tag, static_cast<int>(values.size()), values.data()) == 1;
}

template <class T>
void copyScalar(TIFF* from, TIFF* to, std::uint32_t tag) {
    T value{};
    // A tag absent from the source is left unset in the copy rather than written with a default.
    if (TIFFGetField(from, tag, &value) == 1) TIFFSetField(to, tag, value);
}

void onGeoTiffError(GTIF* gtif, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The user data is the target TiffFile passed in writeGeoTags, so libgeotiff's messages join
    // libtiff's and only the first is kept; text past 511 characters is cut.
    static_cast<TiffFile*>(GTIFGetUserData(gtif))->reportError(text);
}

// The image's layout and description as stored, so that the pieces can be
// copied raw.
bool copyImageTags(TIFF* from, TIFF* to) {
    // Width, length and strip or tile sizes are set before any raw piece is written, since they
    // decide how many pieces the copy holds.
    for (const std::uint32_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP,
                                    TIFFTAG_TILEWIDTH, TIFFTAG_TILELENGTH})
        copyScalar<std::uint32_t>(from, to, tag);
    for (const std::uint32_t tag :
         {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_COMPRESSION, TIFFTAG_PHOTOMETRIC,
          TIFFTAG_PLANARCONFIG, TIFFTAG_PREDICTOR, TIFFTAG_SAMPLEFORMAT, TIFFTAG_ORIENTATION,
          TIFFTAG_FILLORDER, TIFFTAG_RESOLUTIONUNIT, TIFFTAG_INKSET})
        copyScalar<std::uint16_t>(from, to, tag);
    for (const std::uint32_t tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION})
        copyScalar<float>(from, to, tag);
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(from, TIFFTAG_COLORMAP, &red, &green, &blue) == 1)
        TIFFSetField(to, TIFFTAG_COLORMAP, red, green, blue);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(from, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 1)
        TIFFSetField(to, TIFFTAG_EXTRASAMPLES, extraCount, extra);
    std::uint16_t subX = 0, subY = 0;
    if (TIFFGetField(from, TIFFTAG_YCBCRSUBSAMPLING, &subX, &subY) == 1)
        TIFFSetField(to, TIFFTAG_YCBCRSUBSAMPLING, subX, subY);
    std::uint32_t tableBytes = 0;
    void* tables = nullptr;
    // JPEG tables go along so that JPEG-compressed pieces, copied still compressed, decode in the
    // new file.
    if (TIFFGetField(from, TIFFTAG_JPEGTABLES, &tableBytes, &tables) == 1)
        TIFFSetField(to, TIFFTAG_JPEGTABLES, tableBytes, tables);
    return true;
}

bool copyPieces(TIFF* from, TIFF* to) {
    // The copy was given the same layout tags, so piece i of the source becomes piece i of the
    // target.
    const bool tiled = TIFFIsTiled(from) != 0;
    const std::uint32_t pieces = tiled ? TIFFNumberOfTiles(from) : TIFFNumberOfStrips(from);
    std::vector<std::uint8_t> buffer;
    for (std::uint32_t i = 0; i < pieces; ++i) {
        int failed = 0;
        // Each piece is read at its stored byte count, still compressed; a short read or write
        // ends the copy with failure.
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(from, i, &failed);
        if (failed != 0) return false;
        buffer.resize(static_cast<std::size_t>(bytes));
        const tmsize_t size = static_cast<tmsize_t>(bytes);
        const tmsize_t got = tiled ? TIFFReadRawTile(from, i, buffer.data(), size)
                                   : TIFFReadRawStrip(from, i, buffer.data(), size);
        if (got != size) return false;
        const tmsize_t put = tiled ? TIFFWriteRawTile(to, i, buffer.data(), size)
                                   : TIFFWriteRawStrip(to, i, buffer.data(), size);
        if (put != size) return false;
    }
    return true;
}

bool writeGeoTags(TiffFile& source, TiffFile& target, const GeoReference& geo) {
    TIFF* to = target.get();
    // The source's keys (its projection) come along; pixel scale and tie point
    // are replaced and a transformation matrix, which would compete with them, is not copied.
    std::vector<std::uint16_t> keys = arrayOf<std::uint16_t>(source.get(), TIFFTAG_GEOKEYDIRECTORY);
    std::vector<double> doubles = arrayOf<double>(source.get(), TIFFTAG_GEODOUBLEPARAMS);
    char* ascii = nullptr;
    // The keys are written before GTIFNewEx below, which loads the key directory from the target
    // and so starts from the source's projection.
    if (!keys.empty()) setArray(to, TIFFTAG_GEOKEYDIRECTORY, keys);
    if (!doubles.empty()) setArray(to, TIFFTAG_GEODOUBLEPARAMS, doubles);
    if (TIFFGetField(source.get(), TIFFTAG_GEOASCIIPARAMS, &ascii) == 1 && ascii != nullptr)
        TIFFSetField(to, TIFFTAG_GEOASCIIPARAMS, ascii);

    // The z scale and z values are 0, and the tie point puts raster (0, 0) at the origin, the
    // upper-left corner.
    std::vector<double> scale{geo.pixelSizeX, geo.pixelSizeY, 0};
    std::vector<double> tiePoint{0, 0, 0, geo.originX, geo.originY, 0};
    if (!setArray(to, TIFFTAG_GEOPIXELSCALE, scale) ||
        !setArray(to, TIFFTAG_GEOTIEPOINTS, tiePoint))
        return false;
    const std::unique_ptr<GTIF, void (*)(GTIF*)> gtif(GTIFNewEx(to, &onGeoTiffError, &target),
                                                      &GTIFFree);
    if (!gtif) return false;
    // The tie point is the corner of the upper-left pixel, not its centre.
    if (GTIFKeySet(gtif.get(), GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea) == 0)
        return false;
    geocode_t model = 0;
    // The model type is set to projected only when the keys give none; an existing one is kept.
    if (GTIFKeyGet(gtif.get(), GTModelTypeGeoKey, &model, 0, 1) == 0 &&
        GTIFKeySet(gtif.get(), GTModelTypeGeoKey, TYPE_SHORT, 1, ModelTypeProjected) == 0)
        return false;
    // Writes the edited key directory and its parameters back into the target's tags.
    return GTIFWriteKeys(gtif.get()) != 0;
}

}  // namespace

GeoReference GeoTiffTags::georeference() const {
    // With scale 2 and tie pixel (10, 5) at world (1000, 5000), the origin is x = 1000 − 10·2 =
    // 980 and y = 5000 + 5·2 = 5010, since y falls as rows go down.
    const double sizeX = std::fabs(pixelScaleX), sizeY = std::fabs(pixelScaleY);
    // Raster (i, j) sits at world (x, y); rows run south.
    return {sizeX, sizeY, tieWorldX - tiePixelX * sizeX, tieWorldY + tiePixelY * sizeY};
}

std::optional<GeoTiffTags> readGeoTiffTags(const std::string& path) {
    TiffFile file(path, "r");
    if (!file) return std::nullopt;
    GeoTiffTags tags;
    const std::vector<double> scale = arrayOf<double>(file.get(), TIFFTAG_GEOPIXELSCALE);
    const std::vector<double> tie = arrayOf<double>(file.get(), TIFFTAG_GEOTIEPOINTS);
    // Non-finite values read as 0, so a damaged value looks like a missing one to georeferenced().
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    if (scale.size() >= 2) {
        tags.pixelScaleX = finite(scale[0]);
        tags.pixelScaleY = finite(scale[1]);
    }
    // Tie values come in sixes (raster i, j, k, then world x, y, z); only the first point is read,
    // and its k and z are ignored.
    if (tie.size() >= 6) {
        tags.tiePixelX = finite(tie[0]);
        tags.tiePixelY = finite(tie[1]);
        tags.tieWorldX = finite(tie[3]);
        tags.tieWorldY = finite(tie[4]);
    }
    return tags;
}

std::string copyTiffWithGeoReference(const std::string& source, const std::string& target,
                                     const GeoReference& geo) {
    const std::string failure = "cannot write " + target + ": ";
    if (!std::isfinite(geo.pixelSizeX) || !std::isfinite(geo.pixelSizeY) ||
        !std::isfinite(geo.originX) || !std::isfinite(geo.originY))
        return failure + "the georeference is not a set of numbers";
    std::error_code ec;
    // The file size bounds the check below on where the pixel data lies.
    const std::uint64_t fileSize = std::filesystem::file_size(source, ec);
    if (ec) return failure + "cannot read " + source + ": " + ec.message();
    TiffFile from(source, "r");
    if (!from) return failure + "cannot read " + source + ": " + from.error();
    // A source whose strip or tile table points past its end is refused before any temporary file
    // is made.
    if (!tiffDataLiesWithinFile(from.get(), fileSize))
        return failure + source + " is damaged: its pixel data lies beyond the end of the file";

    TemporaryFile temporary(target);
    if (temporary.path().empty())
        return failure + "cannot create a temporary file beside it: " + temporary.error();
    {
        // A BigTIFF source is written as BigTIFF ("w8"), so data that needs 64-bit offsets still
        // fits; the writer is closed at the end of this block, before the move.
        TiffFile to(temporary.path(), TIFFIsBigTIFF(from.get()) ? "w8" : "w");
        if (!to) return failure + to.error();
        // Whichever step fails, the reason is the first message the target's handlers recorded,
        // libgeotiff's included.
        if (!copyImageTags(from.get(), to.get()) || !writeGeoTags(from, to, geo) ||
            !copyPieces(from.get(), to.get()) || TIFFWriteDirectory(to.get()) != 1) {
            return failure + to.error();
        }
    }
    // The writer was closed on leaving its block, so the file being moved is complete.
    const std::string moveError = temporary.moveTo(target);
    if (!moveError.empty()) return failure + moveError;
    return {};
}

}  // namespace vorn
