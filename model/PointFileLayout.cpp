/*
 * Sorts the first bytes of a file into topography, point text or neither, and for point text finds
 * the separator, header and x, y, z columns. pointFileLayoutOf reads at most kLayoutSniffBytes
 * from a path and hands them to pointFileLayout. pointFileLayout drops a UTF-8 byte order mark and
 * rejects binary bytes, then walks the lines. The first line that is neither blank nor a comment
 * decides between topography and a column layout; later lines only count rows that hold three
 * numbers. The helpers trim and split by string_view, so their fields point into the caller's
 * text.
 */
#include "model/PointFileLayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vorn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    // One pair of quotes is dropped after the outer blanks, so a quoted field keeps any blanks
    // inside its quotes.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

bool isNumber(std::string_view s) {
    s = trimmed(s);
    // from_chars rejects a leading plus sign, so one is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole token must be read and finite, so "1.5abc", "inf" and "nan" all fail.
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty() && std::isfinite(value);
}

// Only ASCII digits count, so a signed token such as "-5" or "+5" is no node number.
bool isInteger(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    // Separator 0 means runs of blanks divide fields, so no field is empty: "  a  b " gives a and
    // b.
    if (separator == 0) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i == line.size()) break;
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            fields.push_back(line.substr(start, i - start));
        }
        return fields;
    }
    // With a separator, every occurrence splits, so empty fields stay: "1,,2," gives 1, an empty
    // field, 2 and an empty field, the last one being taken by substr up to npos.
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return fields;
}

// A topography file's node record: a node number, perhaps a status mark, and
// at least four numbers (x, y and the two parameters). Point text has no
// integer-and-four shape: its three numbers are the point.
bool looksLikeNodeRecord(std::string_view line) {
    const std::vector<std::string_view> tokens = split(line, 0);
    if (tokens.size() < 2 || !isInteger(tokens[0])) return false;
    std::size_t next = 1;
    // A status mark x or s after the number is enough, without counting the numbers that follow.
    if (tokens[1] == "x" || tokens[1] == "s") return true;
    std::size_t numbers = 0;
    for (; next < tokens.size() && isNumber(tokens[next]); ++next) ++numbers;
    // Counting stops at the first token that is not a number: "12 1.0 2.0 3.0 4.0" is a record,
    // while "1.0 2.0 3.0" fails at once because 1.0 is no integer.
    return numbers >= 4;
}

// Bytes that text files do not hold: NUL anywhere, or more than one in a
// hundred other control characters.
bool looksBinary(std::string_view head) {
    std::size_t control = 0;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) return true;
        // Tab, CR, VT, FF and newline count as text; every other byte below 0x20 counts as
        // control.
        if (u < 0x20 && !isBlank(c) && c != '\n') ++control;
    }
    // Two control bytes in 150 give 200 > 150, so the bytes are binary; one in 150 gives 100, so
    // they are not.
    return control * 100 > head.size();
}

}  // namespace

int pointColumnNamed(std::string_view name) {
    // Lowercasing goes through unsigned char, so bytes above 0x7f reach tolower as valid values.
    std::string lower(trimmed(name));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const names[3][4] = {{"x", "easting", "east", nullptr},
                                            {"y", "northing", "north", nullptr},
                                            {"z", "elevation", "elev", "height"}};
    // Each row is scanned to its end, passing over the null slots of the shorter rows.
    for (int column = 0; column < 3; ++column)
        for (const char* known : names[column])
            if (known != nullptr && lower == known) return column;
    return -1;
}

PointFileLayout pointFileLayout(std::string_view head) {
    PointFileLayout layout;
    head = head.substr(0, kLayoutSniffBytes);
    if (head.size() >= 3 && std::memcmp(head.data(), "\xEF\xBB\xBF", 3) == 0) head.remove_prefix(3);
    if (looksBinary(head)) {
        layout.why = "it holds binary data, not lines of text";
        return layout;
    }
    // The phrase anywhere in the window makes the file topography before any line is judged.
    if (head.find("no more nodes") != std::string_view::npos) {
        layout.kind = PointFileKind::topography;
        return layout;
    }
    bool first = true;
    int pointLines = 0;
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t end = head.find('\n', start);
        const bool cut = end == std::string_view::npos;
        // A last line cut by the sniff window says nothing.
        if (cut && head.size() == kLayoutSniffBytes && !first) break;
        // Without a newline the line runs to the window's end, so a whole short file still has its
        // last line judged.
        if (cut) end = head.size();
        const std::string_view line = trimmed(head.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (first) {
            first = false;
            // A polyline bracket stands alone or before a node record; JSON's
            // braces open a quoted name.
            const bool bracket = std::strchr("([{", line.front()) != nullptr &&
                                 (line.size() == 1 || looksLikeNodeRecord(line.substr(1)));
            // A first line such as "[ 3 x" or "5 1.0 2.0 3.0 4.0" returns topography at once;
            // later lines are never tested as node records.
            if (bracket || looksLikeNodeRecord(line)) {
                layout.kind = PointFileKind::topography;
                return layout;
            }
            // A comma anywhere on the first line wins over a semicolon, and neither means
            // blank-separated; every later line is split the same way.
            layout.columns.separator = line.find(',') != std::string_view::npos   ? ','
                                       : line.find(';') != std::string_view::npos ? ';'
                                                                                  : '\0';
            const std::vector<std::string_view> fields = split(line, layout.columns.separator);
            // fieldCount comes from this first line, whether it is a header or data.
            layout.fieldCount = static_cast<int>(fields.size());
            // A header names its columns: it holds no number at all (a data
            // line may carry a text code among its numbers).
            if (std::none_of(fields.begin(), fields.end(), isNumber)) {
                layout.columns.header = true;
                for (const std::string_view field : fields)
                    layout.header.emplace_back(trimmed(field));
                // The header line is not counted as a point line.
                continue;
            }
        }
        const std::vector<std::string_view> fields = split(line, layout.columns.separator);
        // Only the first three fields are tested, whatever columns a header names.
        if (fields.size() >= 3 && isNumber(fields[0]) && isNumber(fields[1]) && isNumber(fields[2]))
            ++pointLines;
    }
    // A header of only two names fails here even when the rows below it hold three numbers.
    if (pointLines == 0 || layout.fieldCount < 3) {
        layout.why = "no line holds three numbers";
        return layout;
    }
    layout.kind = PointFileKind::points;
    if (layout.columns.header) {
        int found[3] = {-1, -1, -1};
        for (std::size_t i = 0; i < layout.header.size(); ++i) {
            const int column = pointColumnNamed(layout.header[i]);
            // The first name for each column wins: with headers x, east, y, z, x is field 0 and
            // east is ignored.
            if (column >= 0 && found[column] < 0) found[column] = static_cast<int>(i);
        }
        layout.columnsNamed = found[0] >= 0 && found[1] >= 0 && found[2] >= 0;
        // Unless all three are named, columns x, y and z stay as PointColumns has them.
        if (layout.columnsNamed) {
            layout.columns.x = found[0];
            layout.columns.y = found[1];
            layout.columns.z = found[2];
        }
    } else {
        // Point text takes the first three numbers by definition; separated
        // values only when there are no others.
        layout.columnsNamed = layout.columns.separator == 0 || layout.fieldCount == 3;
    }
    return layout;
}

PointFileLayout pointFileLayoutOf(const std::string& path) {
    // errno is cleared first, so the message reflects this open.
    errno = 0;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        PointFileLayout failed;
        failed.why = "it cannot be opened: " + std::string(std::strerror(errno));
        return failed;
    }
    std::string head(kLayoutSniffBytes, '\0');
    // fread may give fewer bytes than asked, and the string shrinks to what came, so a short file
    // is judged whole.
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    return pointFileLayout(head);
}

}  // namespace vorn
