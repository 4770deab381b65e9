/*
 * Writes through a temporary file and a rename. open() creates the temporary file exclusively
 * beside the target, and the caller writes through stream(). commit(), or finish() when the writes
 * succeeded, closes the file, checks for every failure and renames it over the target. fail(), a
 * failed rename, a new open() and the destructor all go through abandon(), so no temporary file
 * outlives a failure.
 */
#include "model/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vorn {

namespace {

// Buffer for the temporary file: large writes (millions of lines) go out in few calls.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

SafeFile::SafeFile(std::string target) : target_(std::move(target)) {}

SafeFile::~SafeFile() { abandon(); }

// Adds strerror's text when err is non-zero and removes the temporary file. It always returns
// false, so callers can return its result.
bool SafeFile::fail(const std::string& what, int err) {
    error_ = what;
    if (err != 0) {
        error_ += ": ";
        error_ += std::strerror(err);
    }
    abandon();
    return false;
}

bool SafeFile::open() {
    abandon();
    error_.clear();
    // "x" makes creation exclusive, so a temporary file left by another writer
    // (or a crashed run) is never reused; the next free suffix is taken instead.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Suffixes .tmp0 to .tmp99 are tried in order; only EEXIST moves on to the next one.
        std::string candidate = target_ + ".tmp" + std::to_string(attempt);
        errno = 0;
        std::FILE* f = std::fopen(candidate.c_str(), "wbx");
        if (f != nullptr) {
            std::setvbuf(f, nullptr, _IOFBF, kBufferSize);
            stream_ = f;
            temporary_ = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {
            return fail("cannot create a temporary file beside " + target_, errno);
        }
    }
    return fail(
        "cannot create a temporary file beside " + target_ + " (too many stale temporary files)",
        0);
}

bool SafeFile::commit() {
    if (stream_ == nullptr) {
        if (error_.empty()) error_ = "nothing to commit for " + target_;
        return false;
    }
    // The stream is taken out first, so the abandon() inside fail() does not close it a second
    // time.
    std::FILE* f = std::exchange(stream_, nullptr);
    // ferror catches write errors from earlier calls that the caller may not have checked.
    const bool writeFailed = std::ferror(f) != 0;
    errno = 0;
    const bool flushFailed = std::fflush(f) != 0;
    const int flushErrno = errno;
    errno = 0;
    const bool closeFailed = std::fclose(f) != 0;
    const int closeErrno = errno;
    // The close runs whatever the flush gave, and the first failure in the order write, flush,
    // close names the error.
    if (writeFailed) return fail("cannot write " + target_, 0);
    if (flushFailed) return fail("cannot write " + target_, flushErrno);
    if (closeFailed) return fail("cannot write " + target_, closeErrno);

    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) {
        error_ = "cannot replace " + target_ + ": " + ec.message();
        abandon();
        return false;
    }
    temporary_.clear();
    error_.clear();
    return true;
}

bool SafeFile::finish(bool written) {
    if (written) return commit();
    // errno is read before anything can change it. It holds the write's cause when the writer
    // cleared it first, as writeWholeFile does.
    const int err = errno;
    error_ = "cannot write " + target_;
    if (err != 0) error_ += std::string(": ") + std::strerror(err);
    abandon();
    return false;
}

void SafeFile::abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
}

std::string writeWholeFile(const std::string& path, std::string_view text) {
    SafeFile file(path);
    if (!file.open()) return file.error();
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
    return file.finish(written) ? std::string() : file.error();
}

}  // namespace vorn
