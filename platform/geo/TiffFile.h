#pragma once
#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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

// A fresh file beside the target, removed again unless kept. Created exclusively,
// so a leftover or a concurrent writer's temporary file is never reused.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = target + ".tmp" + std::to_string(attempt);
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                path_ = std::move(candidate);
                return;
            }
            if (errno != EEXIST) {
                error_ = std::strerror(errno);
                return;
            }
        }
        error_ = "too many stale temporary files";
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }
    // Renames the file over `target`; empty on success, else why not.
    std::string moveTo(const std::string& target) {
        std::error_code ec;
        std::filesystem::rename(path_, target, ec);
        if (ec) return ec.message();
        path_.clear();
        return {};
    }

private:
    std::string path_;
    std::string error_;
};

// Every strip or tile of the current image lies inside a file of `fileSize`
// bytes: a file cut short is refused before its pixels are allocated.
bool tiffDataLiesWithinFile(TIFF* tiff, std::uint64_t fileSize);

}  // namespace vorn
