// Thinning a grid to a vertical error: the TIN of the kept cells, made as the
// editors make it, stays within the error of every known cell, and unknown
// cells are never kept.
#include <gtest/gtest.h>

#include <cmath>

#include "gis/GridThinning.h"
#include "model/Node.h"
#include "model/Queries.h"
#include "model/Shallow.h"
#include "model/Tin.h"

namespace vorn::gis {
namespace {

// A hilly grid with a ridge, a pit of unknown cells and an unknown corner;
// pixels of 2 by 2 m, north up.
ElevationGrid hillyGrid(int columns, int rows) {
    ElevationGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.transform = {500000, 2, 0, 5000400, 0, -2};
    grid.values.resize(grid.cells());
    grid.known.assign(grid.cells(), 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = 2.0 * c, y = 2.0 * r;
            const std::int64_t i = grid.index(c, r);
            grid.values[i] = 100 + 0.01 * x + 3 * std::sin(x / 40) * std::cos(y / 50) +
                             (std::abs(x - y) < 8 ? 1.5 : 0.0);
            const bool pit = std::hypot(c - columns / 2.0, r - rows / 3.0) < 6;
            if (pit || (c < 4 && r < 4)) grid.known[i] = 0;
        }
    return grid;
}

TEST(GridThinning, KeepsTheSurfaceWithinTheErrorEverywhere) {
    const ElevationGrid grid = hillyGrid(120, 90);
    for (const double error : {0.05, 0.5}) {
        SCOPED_TRACE(error);
        const ThinningResult thinned = thinGrid(grid, {1, error});
        ASSERT_FALSE(thinned.cancelled);
        EXPECT_LT(thinned.kept.size(), static_cast<std::size_t>(grid.cells() / 2));
        EXPECT_TRUE(std::is_sorted(thinned.kept.begin(), thinned.kept.end()));

        // The editors' TIN of the kept cells, sampled at every known cell.
        Shallow physics;
        Tin tin(physics);
        for (const std::int64_t i : thinned.kept) {
            ASSERT_EQ(grid.known[i], 1);
            const int c = static_cast<int>(i % grid.columns),
                      r = static_cast<int>(i / grid.columns);
            tin.newNode(grid.x(c, r), grid.y(c, r))->z = grid.values[i];
        }
        tin.commitNewNodes();
        ASSERT_GT(tin.triangulate(), 0);
        Node probe(0, 0, 0, 0);
        double worst = 0;
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.columns; ++c) {
                const std::int64_t i = grid.index(c, r);
                if (grid.known[i] == 0) continue;
                ASSERT_TRUE(interpolateAtPoint(tin, grid.x(c, r), grid.y(c, r), probe))
                    << c << "," << r;
                worst = std::max(worst, std::fabs(probe.z - grid.values[i]));
            }
        EXPECT_LE(worst, error + 1e-9);
    }
}

TEST(GridThinning, StrideKeepsEveryNthKnownCell) {
    const ElevationGrid grid = hillyGrid(21, 11);
    const ThinningResult every = thinGrid(grid, {1, 0});
    EXPECT_EQ(static_cast<std::int64_t>(every.kept.size()),
              grid.cells() - std::count(grid.known.begin(), grid.known.end(), 0));
    const ThinningResult fifth = thinGrid(grid, {5, 0});
    // Columns 0, 5, ..., 20 of rows 0, 5, 10, less the unknown corner (0, 0)
    // and the five in the pit around (10.5, 3.7): (10, 0), (15, 0), (5, 5),
    // (10, 5) and (15, 5).
    EXPECT_EQ(fifth.kept.size(), 5u * 3u - 6u);
    for (const std::int64_t i : fifth.kept) {
        EXPECT_EQ(i % grid.columns % 5, 0);
        EXPECT_EQ(i / grid.columns % 5, 0);
    }
}

TEST(GridThinning, CancelStopsWithNothingKept) {
    const ElevationGrid grid = hillyGrid(60, 60);
    int asked = 0;
    const ThinningResult thinned = thinGrid(grid, {1, 0.01}, {}, [&asked] { return ++asked > 1; });
    EXPECT_TRUE(thinned.cancelled);
    EXPECT_TRUE(thinned.kept.empty());
}

}  // namespace
}  // namespace vorn::gis
