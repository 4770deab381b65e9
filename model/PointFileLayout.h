#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/PointReader.h"

namespace vorn {

// What the start of a file shows it to be, before anything is read into a TIN:
// a topography file (its first record is a node record or a bracket), a point
// file (x y z text, or separated values with or without a header), or neither
// (binary bytes, or no line of three numbers).
enum class PointFileKind { topography, points, neither };

struct PointFileLayout {
    PointFileKind kind = PointFileKind::neither;
    // For a point file: the separator, whether there is a header, and x, y and
    // z as the header names them, else the first three fields.
    PointColumns columns;
    // True when x, y and z need no choice: the header names all three, or the
    // file has exactly three fields and no header.
    bool columnsNamed = false;
    int fieldCount = 0;               // fields of the first data line
    std::vector<std::string> header;  // the header's names, when there is one
    std::string why;                  // for `neither`: what the bytes showed
};

// Judges the first bytes of a file (at most kLayoutSniffBytes are looked at).
inline constexpr std::size_t kLayoutSniffBytes = 64 * 1024;
PointFileLayout pointFileLayout(std::string_view head);
// Reads the start of `path`; a file that cannot be opened is `neither` with the reason.
PointFileLayout pointFileLayoutOf(const std::string& path);

// Which column a header name stands for: 0 x (x, easting, east), 1 y (y,
// northing, north), 2 z (z, elevation, elev, height), -1 none. Case and
// surrounding blanks and quotes do not matter.
int pointColumnNamed(std::string_view name);

}  // namespace vorn
