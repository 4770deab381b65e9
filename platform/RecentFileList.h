#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vorn {

// The files last opened or saved, most recent first, as the File menu lists
// them. Paths are kept absolute and normalised, so one file reached by two
// spellings appears once.
class RecentFileList {
public:
    explicit RecentFileList(std::size_t capacity);

    // Puts the file at the top; an older entry for it goes, and the oldest
    // entry drops off when the list would grow beyond its capacity.
    void add(const std::string& path);
    // Takes the file off the list (it could not be opened); false when absent.
    bool remove(const std::string& path);
    // Replaces the whole list (as read back from the settings), keeping the
    // order, dropping empty and repeated entries and any beyond the capacity.
    void assign(const std::vector<std::string>& paths);

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t capacity() const { return capacity_; }

    // The menu texts, "&1 name" and so on: each path shortened as the menu
    // shows it (see shortenedPath), '&' doubled so that it is not a mnemonic.
    std::vector<std::string> menuTexts(const std::string& currentFolder) const;

    // How many characters a shortened path may take at most.
    static constexpr std::size_t kMenuTextLength = 30;

private:
    std::size_t capacity_;
    std::vector<std::string> entries_;
};

// An absolute, lexically normalised form of the path, the key under which two
// spellings of one file compare equal.
std::string absolutePath(const std::string& path);

// A path as a menu shows it: the bare file name for a file in
// `currentFolder`; else the whole path when it fits in `maxLength`
// characters; else the root, "..." and as many of the last components as fit;
// else the bare file name.
std::string shortenedPath(const std::string& path, const std::string& currentFolder,
                          std::size_t maxLength);

}  // namespace vorn
