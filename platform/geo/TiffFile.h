#pragma once
#include <tiffio.h>

#include <cstdarg>
#include <string>

namespace vorn {

// An open TIFF whose libtiff errors and warnings are kept here instead of being
// printed. The handlers belong to this file alone (set at open), so files opened
// on other threads are not affected. The GeoTIFF tags are known to every file
// opened through it.
class TiffFile {
public:
    // `mode` as for TIFFOpen: "r" to read, "w" to create or truncate.
    TiffFile(const std::string& path, const char* mode);
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    ~TiffFile();

    TIFF* get() const { return tiff_; }
    explicit operator bool() const { return tiff_ != nullptr; }

    // The first error libtiff (or libgeotiff, through reportError) reported, or a
    // plain reason when it gave none.
    std::string error() const;
    void reportError(const std::string& message);

private:
    static int onError(TIFF*, void* self, const char* module, const char* format, va_list);
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    TIFF* tiff_ = nullptr;
    std::string firstError_;
};

}  // namespace vorn
