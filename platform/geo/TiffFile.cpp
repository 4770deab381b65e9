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
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string message = text;
    if (module != nullptr && *module != '\0') message = std::string(module) + ": " + message;
    static_cast<TiffFile*>(self)->reportError(message);
    return 1;  // handled: libtiff's global handler stays silent
}

}  // namespace vorn
