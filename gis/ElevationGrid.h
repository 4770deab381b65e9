#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace vorn::gis {

// A raster of elevations in memory: row-major values with a mask of the cells
// that hold one, and the affine georeference of GDAL (x = t0 + (c + 0.5) t1 +
// (r + 0.5) t2 at the centre of cell (c, r), y likewise with t3, t4, t5).
struct ElevationGrid {
    int columns = 0;
    int rows = 0;
    std::vector<double> values;
    std::vector<std::uint8_t> known;  // 1 where values holds an elevation
    std::array<double, 6> transform{0, 1, 0, 0, 0, -1};

    std::int64_t cells() const { return static_cast<std::int64_t>(columns) * rows; }
    std::int64_t index(int c, int r) const { return static_cast<std::int64_t>(r) * columns + c; }
    double x(int c, int r) const {
        return transform[0] + (c + 0.5) * transform[1] + (r + 0.5) * transform[2];
    }
    double y(int c, int r) const {
        return transform[3] + (c + 0.5) * transform[4] + (r + 0.5) * transform[5];
    }
};

}  // namespace vorn::gis
