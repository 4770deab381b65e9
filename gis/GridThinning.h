#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "gis/ElevationGrid.h"
#include "model/Tin.h"

namespace vorn::gis {

// Which cells of a grid become survey points. With a positive maxError the
// cells are chosen by error (below) and the stride is not used; otherwise
// every stride-th cell of every stride-th row is kept. Cells without an
// elevation are never kept.
struct Thinning {
    int stride = 1;
    double maxError = 0;
};

struct ThinningResult {
    std::vector<std::int64_t> kept;  // cell indices, ascending (row-major order)
    int rounds = 0;                  // triangulations of the error thinning
    bool cancelled = false;          // `kept` is then empty
};

// Thinning to an error: the Delaunay TIN of the kept cells' centres (as
// Tin::triangulate makes it from them in row-major order) lies within
// maxError of every known cell's elevation, and each kept cell is one that
// the TIN before it missed by more than that. Starts from a coarse lattice
// and, in rounds, keeps the worst-missed cell of every triangle that misses
// one by more than maxError, and the known cells outside every triangle,
// until no triangle misses. `cancel` is asked between and within rounds.
ThinningResult thinGrid(const ElevationGrid& grid, const Thinning& thinning,
                        const ProgressCallback& progress = {},
                        const std::function<bool()>& cancel = {});

}  // namespace vorn::gis
