#pragma once
#include <string>

namespace vorn::cli {

struct ContoursOptions {
    std::string input;      // topography file: ".bed", ".ice" or ".chi"
    double interval = 1.0;  // > 0: every `interval`; <= 0: the single line at -interval
    int parameter = 1;      // node parameter: 1 bed elevation or ice thickness, 3 depth, ...
    std::string output;     // empty: no GeoJSON file
    bool quiet = false;     // only the result line and errors
};

// `vorn contours`: reads a topography file, triangulates it with its breaklines
// as the editors do, extracts the contour pieces and optionally writes them as
// GeoJSON, one LineString feature per piece with its level. Returns the process
// exit code: 0 success, 1 unreadable input or failed write, 2 an input that is
// not a topography file.
int runContours(const ContoursOptions& options);

}  // namespace vorn::cli
