#pragma once
#include <string>
#include <vector>

namespace vorn::cli {

struct ImportOptions {
    std::vector<std::string> sources;  // in order: rasters, lines, polygons, point or bed files
    std::string into;                  // optional topography file to start from
    std::string output;                // .bed or .ice (the editor whose import is run)
    int stride = 1;
    double maxError = 0;
    std::string zField;
    bool drape = false;
    std::string to;  // coordinate system to reproject into, e.g. EPSG:25833
    bool quiet = false;
};

// `vorn import`: the editors' File > Import of each source in turn into one
// topography file, saved with its .prj. Lines without z are draped on the
// triangulation of what came before them. 0, 1 when a source cannot be
// imported or the output written, 2 for usage.
int runImport(const ImportOptions& options);

}  // namespace vorn::cli
