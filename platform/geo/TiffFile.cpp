/*
 * Wraps a libtiff handle opened with error and warning handlers bound to the wrapper object; the
 * handlers keep only the first error message, so a later failure can report why. GeoTIFF tags are
 * registered with libtiff once per process, before any file is opened. tiffDataLiesWithinFile
 * checks a directory's strip or tile table against the real file size.
 */
#include "platform/geo/TiffFile.h"

#include <xtiffio.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vorn {

namespace {

// Registers the GeoTIFF tags with libtiff; libgeotiff's own guard is not thread-safe.
void registerGeoTiffTags() {
    static std::once_flag once;
    // call_once runs the registration exactly once, even when files are opened from several
    // threads.
    std::call_once(once, [] { XTIFFInitialize(); });
}

}  // namespace

TiffFile::TiffFile(const std::string& path, const char* mode) {
    registerGeoTiffTags();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        firstError_ = "out of memory";
        return;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffFile::onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffFile::onWarning, this);
    // When opening fails, tiff_ stays null and onError has recorded the reason.
    tiff_ = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
}

TiffFile::~TiffFile() {
    if (tiff_ != nullptr) TIFFClose(tiff_);
}

std::string TiffFile::error() const {
    return firstError_.empty() ? std::string("libtiff failed without giving a reason")
                               : firstError_;
}

void TiffFile::reportError(const std::string& message) {
    if (firstError_.empty()) firstError_ = message;
}

int TiffFile::onError(TIFF*, void* self, const char* module, const char* format,
                      va_list arguments) {
    char text[512];
    // Messages are cut to 511 characters.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string message = text;
    if (module != nullptr && *module != '\0') message = std::string(module) + ": " + message;
    static_cast<TiffFile*>(self)->reportError(message);
    return 1;  // handled: libtiff's global handler stays silent
}

bool tiffDataLiesWithinFile(TIFF* tiff, std::uint64_t fileSize) {
    const std::uint32_t pieces =
        TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    // The loop requires each piece to have at least one byte, so more pieces than bytes cannot all
    // fit; a table with no pieces is refused too.
    if (pieces == 0 || pieces > fileSize) return false;
    for (std::uint32_t i = 0; i < pieces; ++i) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &failed);
        if (failed != 0) return false;
        const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tiff, i, &failed);
        // Comparing bytes with fileSize - offset, after checking offset, keeps the sum from
        // overflowing.
        if (failed != 0 || bytes == 0 || offset > fileSize || bytes > fileSize - offset) {
            return false;
        }
    }
    return true;
}

}  // namespace vorn
