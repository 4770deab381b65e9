#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace vorn {

// Writes a file so that the target is either left as it was or replaced whole:
// the data goes to a temporary file in the target's folder, which commit()
// renames over the target once every byte has been flushed and the file closed
// without error. Destroying an uncommitted SafeFile removes the temporary file.
//
//   SafeFile out(path);
//   if (!out.open()) report(out.error());
//   std::fputs("...", out.stream());
//   if (!out.commit()) report(out.error());
class SafeFile {
public:
    explicit SafeFile(std::string target);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    ~SafeFile();

    // Creates the temporary file. False (with error()) when it cannot be created.
    bool open();
    // The temporary file while open; null before open() and after commit()/abandon().
    std::FILE* stream() const { return stream_; }
    // Flushes and closes the temporary file and renames it over the target.
    // False (with error()) on any write, close or rename failure; the target is
    // then untouched and the temporary file removed.
    bool commit();
    // Closes and removes the temporary file; the target is untouched.
    void abandon();
    // The end of a writer that checked every write: commit() when `written`,
    // else abandon() with the error "cannot write <target>" and errno's text
    // when it holds one. False (with error()) when the target was not replaced.
    bool finish(bool written);

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Why the last open() or commit() failed; empty after success.
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what, int err);

    std::string target_;
    std::string temporary_;
    std::string error_;
    std::FILE* stream_ = nullptr;
};

// Writes `text` as the whole of `path` through a SafeFile: empty on success,
// else why the file could not be written (the target is then as it was).
std::string writeWholeFile(const std::string& path, std::string_view text);

}  // namespace vorn
