/*
 * Keeps a capacity-limited, most-recent-first list of files under normalised absolute keys and
 * turns it into numbered menu texts, shortening long paths to fit.
 */
#include "platform/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vorn {

namespace fs = std::filesystem;

std::string absolutePath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    // When the absolute form fails, the path is normalised as given; lexically_normal removes .
    // and .. by text alone, without following links.
    if (error) absolute = fs::path(path);
    return absolute.lexically_normal().string();
}

RecentFileList::RecentFileList(std::size_t capacity) : capacity_(capacity) {}

void RecentFileList::add(const std::string& path) {
    const std::string key = absolutePath(path);
    if (key.empty() || capacity_ == 0) return;
    // Removing any earlier copy before inserting at the front keeps each key listed once.
    std::erase(entries_, key);
    entries_.insert(entries_.begin(), key);
    if (entries_.size() > capacity_) entries_.resize(capacity_);
}

bool RecentFileList::remove(const std::string& path) {
    return std::erase(entries_, absolutePath(path)) > 0;
}

void RecentFileList::assign(const std::vector<std::string>& paths) {
    entries_.clear();
    for (const std::string& path : paths) {
        // Checked before each path, so once capacity is reached the rest are ignored; skipped
        // duplicates do not count toward it.
        if (entries_.size() == capacity_) break;
        const std::string key = absolutePath(path);
        if (key.empty() || std::find(entries_.begin(), entries_.end(), key) != entries_.end()) {
            continue;
        }
        entries_.push_back(key);
    }
}

namespace {

std::string doubledAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        // "R&D" becomes "R&&D".
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

// "&1".."&9", then "1&0": the mnemonic is always the last digit.
std::string menuNumber(std::size_t number) {
    const std::string digits = std::to_string(number);
    // Number 3 gives "&3" and 12 gives "1&2".
    return digits.substr(0, digits.size() - 1) + '&' + digits.back();
}

}  // namespace

std::vector<std::string> RecentFileList::menuTexts(const std::string& currentFolder) const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        texts.push_back(
            menuNumber(i + 1) + " " +
            doubledAmpersands(shortenedPath(entries_[i], currentFolder, kMenuTextLength)));
    }
    return texts;
}

std::string shortenedPath(const std::string& path, const std::string& currentFolder,
                          std::size_t maxLength) {
    const fs::path full(absolutePath(path));
    const std::string name = full.filename().string();
    if (!currentFolder.empty()) {
        fs::path folder(absolutePath(currentFolder));
        // A trailing separator leaves an empty file name, so its parent is the folder itself.
        if (!folder.has_filename()) folder = folder.parent_path();  // a trailing separator
        if (full.parent_path() == folder) return name;
    }
    const std::string whole = full.string();
    if (whole.size() <= maxLength) return whole;

    // Drop leading folders one at a time until the rest fits behind the root.
    const fs::path relative = full.relative_path();
    std::vector<std::string> parts;
    for (const fs::path& part : relative) parts.push_back(part.string());
    const std::string root = full.root_path().string() + "...";
    const auto separator = std::string(1, fs::path::preferred_separator);
    // first starts at 1, dropping at least one folder: /home/user/projects/site/ground.msh at 30
    // characters gives /.../projects/site/ground.msh, 29 long.
    for (std::size_t first = 1; first < parts.size(); ++first) {
        std::string text = root;
        for (std::size_t i = first; i < parts.size(); ++i) text += separator + parts[i];
        if (text.size() <= maxLength) return text;
    }
    // Reached when even the root, "..." and the file name alone are too long.
    return name;
}

}  // namespace vorn
