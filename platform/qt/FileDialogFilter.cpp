/*
 * Turns a '|'-separated filter string into Qt name filters. split cuts the string into description
 * and pattern pairs. Each pattern is trimmed and joined by its lower and upper case forms without
 * duplicates, then the patterns are joined by spaces. The description loses any trailing
 * parenthesised part before the joined patterns are appended. suffixWithoutDot trims the extension
 * and strips its leading dots.
 */
#include "platform/qt/FileDialogFilter.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

// Only spaces and tabs count as blanks; an all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Keeps empty parts: "a||b" gives "a", "", "b", and a trailing separator gives a last empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string withCase(std::string text, int (*convert)(int)) {
    std::transform(text.begin(), text.end(), text.begin(), [convert](char c) {
        // The cast through unsigned char keeps bytes above 127 from reaching the conversion as
        // negative values.
        return static_cast<char>(convert(static_cast<unsigned char>(c)));
    });
    return text;
}

// Keeps the first occurrence in its place, so "*.csv" yields "*.csv *.CSV" rather than three
// entries.
void addOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string descriptionWithoutPatterns(const std::string& description) {
    if (description.empty() || description.back() != ')') return description;
    const auto open = description.rfind('(');
    if (open == std::string::npos) return description;
    return trimmed(description.substr(0, open));
}

}  // namespace

std::vector<std::string> qtNameFilters(const std::string& filter) {
    std::vector<std::string> parts = split(filter, '|');
    std::vector<std::string> filters;
    // Steps over pairs, so an odd last part (a description without patterns) is never read. In
    // "All Files|*.*||" the parts are "All Files", "*.*", "", ""; the empty second pair is dropped
    // at the check below.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string description = trimmed(parts[i]);
        std::vector<std::string> patterns;
        for (const std::string& raw : split(parts[i + 1], ';')) {
            const std::string pattern = trimmed(raw);
            if (pattern.empty()) continue;
            addOnce(patterns, pattern);
            addOnce(patterns, withCase(pattern, ::tolower));
            addOnce(patterns, withCase(pattern, ::toupper));
        }
        if (patterns.empty()) continue;
        std::string joined;
        for (const std::string& pattern : patterns) {
            joined += (joined.empty() ? "" : " ") + pattern;
        }
        const std::string name = descriptionWithoutPatterns(description);
        filters.push_back(name.empty() ? "(" + joined + ")" : name + " (" + joined + ")");
    }
    return filters;
}

std::string suffixWithoutDot(const std::string& extension) {
    std::string suffix = trimmed(extension);
    while (!suffix.empty() && suffix.front() == '.') suffix.erase(suffix.begin());
    return suffix;
}

}  // namespace vorn
