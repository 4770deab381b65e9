#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorn {

class Tin;

// Outcome of reading a point file. A file that cannot be opened or read gives a
// non-empty error; lines that do not hold a point are skipped and counted so the
// caller can warn instead of losing data silently.
struct PointReadResult {
    std::int64_t count = 0;             // points delivered
    std::int64_t skipped = 0;           // malformed lines
    std::int64_t firstSkippedLine = 0;  // 1-based line of the first malformed line; 0 when none
    std::string error;                  // empty on success

    bool ok() const { return error.empty(); }
};

using PointSink = std::function<void(double x, double y, double z)>;

// Which fields of a line hold x, y and z. The default is the point text below;
// a CSV file names its separator, and its first data line may be a header,
// which is then passed over without counting as malformed. Fields are
// numbered from 0; surrounding blanks and double quotes are not part of a field.
struct PointColumns {
    char separator = 0;  // 0: runs of blanks and tabs; else ',', ';' or '\t'
    int x = 0;
    int y = 1;
    int z = 2;
    bool header = false;

    bool operator==(const PointColumns&) const = default;
};

// Point text: one point per line as whitespace-separated x y z. Blank lines and
// lines whose first non-blank character is '#' are ignored. Columns after the
// third (point codes, roughness) are ignored. A line is malformed, and skipped,
// when its first three tokens are not all finite decimal numbers (NaN, infinity
// and out-of-range values are rejected) or when it is longer than kMaxLineLength.
// Never throws on any input; the sink sees the points in file order.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

PointReadResult readPoints(const std::string& path, const PointSink& sink);
PointReadResult readPointsFromText(std::string_view text, const PointSink& sink);
// The same with the numbers taken from `columns`: a line is malformed when any
// of the three fields is missing or not a finite number.
PointReadResult readPoints(const std::string& path, const PointColumns& columns,
                           const PointSink& sink);
PointReadResult readPointsFromText(std::string_view text, const PointColumns& columns,
                                   const PointSink& sink);

// Reads into tin.newNodes: each point becomes tin.newNode(x, y) with elevation z.
// The nodes stay pending until the caller commits them.
PointReadResult readPoints(const std::string& path, Tin& tin);

}  // namespace vorn
