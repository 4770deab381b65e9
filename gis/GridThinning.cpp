/*
 * Chooses which known cells of an elevation grid become survey points, either by a plain stride
 * or, with a positive maxError, by refinement in rounds. Each round rebuilds a Tin from the kept
 * cells in row-major order, walks its triangles with rasterize, measures each covered cell against
 * the triangle's Plane, and marks the worst miss above maxError. Known cells that no triangle
 * covers are then added through a lattice that halves each round. The byte arrays `kept` and
 * `covered`, indexed like the grid, carry the state between rounds. The loop ends when a round
 * adds nothing.
 */
#include "gis/GridThinning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Triangle.h"

namespace vorn::gis {

namespace {

// The first lattice of the error thinning: every 32nd cell and the last row
// and column, so that the TIN starts out covering the grid's box.
constexpr int kLatticeStep = 32;

// Keeps cells whose column and row are both multiples of the stride, skipping unknown ones. A
// stride below 1 counts as 1. The row-major scan leaves the indices ascending; the last row and
// column are kept only when they fall on the stride.
ThinningResult byStride(const ElevationGrid& grid, int stride) {
    ThinningResult result;
    stride = std::max(stride, 1);
    for (int r = 0; r < grid.rows; r += stride)
        for (int c = 0; c < grid.columns; c += stride)
            if (grid.known[grid.index(c, r)] != 0) result.kept.push_back(grid.index(c, r));
    return result;
}

struct Cell {
    int c, r;
};

// The plane of a triangle over grid coordinates: linear interpolation is the
// same in grid and in world coordinates, the grid being an affine image of
// the world.
class Plane {
public:
    // Solves z = z0 + dzdc·(c−c0) + dzdr·(r−r0) by Cramer's rule from the two edge vectors; det is
    // twice the triangle's signed area in cells. Example: corners (0,0), (2,0), (0,2) with z 0, 4,
    // 6 give det 4, dzdc (4·2 − 6·0)/4 = 2 and dzdr (2·6 − 0·4)/4 = 3, which gives back 4 at (2,0)
    // and 6 at (0,2).
    Plane(const Cell (&p)[3], const double (&z)[3]) : c0_(p[0].c), r0_(p[0].r), z0_(z[0]) {
        const double dc1 = p[1].c - p[0].c, dr1 = p[1].r - p[0].r;
        const double dc2 = p[2].c - p[0].c, dr2 = p[2].r - p[0].r;
        const double dz1 = z[1] - z[0], dz2 = z[2] - z[0];
        const double det = dc1 * dr2 - dc2 * dr1;
        dzdc_ = (dz1 * dr2 - dz2 * dr1) / det;
        dzdr_ = (dc1 * dz2 - dc2 * dz1) / det;
    }
    double at(int c, int r) const { return z0_ + dzdc_ * (c - c0_) + dzdr_ * (r - r0_); }

private:
    int c0_, r0_;
    double z0_, dzdc_ = 0, dzdr_ = 0;
};

// Calls visit(c, r) for every cell centre inside the triangle or on its sides.
template <class Visit>
void rasterize(const Cell (&p)[3], Visit&& visit) {
    // For each row between the lowest and highest corner, the column span is found by crossing the
    // row with every edge. An edge lying on the row adds both of its ends; e.g. the edge
    // (0,0)–(3,3) crosses row 1 at column 1.
    const int rowLow = std::min({p[0].r, p[1].r, p[2].r});
    const int rowHigh = std::max({p[0].r, p[1].r, p[2].r});
    for (int r = rowLow; r <= rowHigh; ++r) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (int i = 0; i < 3; ++i) {
            const Cell& a = p[i];
            const Cell& b = p[(i + 1) % 3];
            if (a.r == b.r) {
                if (a.r != r) continue;
                low = std::min({low, double(a.c), double(b.c)});
                high = std::max({high, double(a.c), double(b.c)});
                continue;
            }
            if (r < std::min(a.r, b.r) || r > std::max(a.r, b.r)) continue;
            const double c = a.c + double(r - a.r) * (b.c - a.c) / double(b.r - a.r);
            low = std::min(low, c);
            high = std::max(high, c);
        }
        // The 1e-9 slack keeps centres that lie exactly on an edge but were computed with rounding
        // error, so shared edges are visited by both triangles.
        const int first = static_cast<int>(std::ceil(low - 1e-9));
        const int last = static_cast<int>(std::floor(high + 1e-9));
        for (int c = first; c <= last; ++c) visit(c, r);
    }
}

}  // namespace

ThinningResult thinGrid(const ElevationGrid& grid, const Thinning& thinning,
                        const ProgressCallback& progress, const std::function<bool()>& cancel) {
    // Written as !(x > 0) so that a NaN maxError also falls back to stride thinning.
    if (!(thinning.maxError > 0)) return byStride(grid, thinning.stride);

    const std::int64_t cellCount = grid.cells();
    std::vector<std::uint8_t> kept(cellCount, 0);
    std::vector<std::uint8_t> covered(cellCount, 0);
    auto keep = [&](int c, int r) {
        if (grid.known[grid.index(c, r)] != 0) kept[grid.index(c, r)] = 1;
    };
    // For 100 columns each lattice row keeps columns 0, 32, 64, 96 and 99. The last row is filled
    // in afterwards, so the first triangulation spans the grid's box wherever those cells are
    // known.
    for (int r = 0; r < grid.rows; r += kLatticeStep) {
        for (int c = 0; c < grid.columns; c += kLatticeStep) keep(c, r);
        keep(grid.columns - 1, r);
    }
    for (int c = 0; c < grid.columns; c += kLatticeStep) keep(c, grid.rows - 1);
    keep(grid.columns - 1, grid.rows - 1);

    ThinningResult result;
    const Shallow physics;
    // Halves after every round: 16, 8, 4, 2, then 1 from then on.
    int outsideStride = kLatticeStep / 2;
    for (;;) {
        ++result.rounds;
        std::vector<std::int64_t> cells;
        // Collected in ascending order, so node number k of the Tin below is cells[k − 1]; the
        // corner lookup in the triangle loop depends on that order.
        for (std::int64_t i = 0; i < cellCount; ++i)
            if (kept[i] != 0) cells.push_back(i);
        if (progress) progress("Thinning the grid", std::min(0.99, 0.05 * result.rounds));

        Tin tin(physics);
        for (const std::int64_t i : cells) {
            const int c = static_cast<int>(i % grid.columns);
            const int r = static_cast<int>(i / grid.columns);
            tin.newNode(grid.x(c, r), grid.y(c, r))->z = grid.values[i];
        }
        tin.commitNewNodes();
        // With fewer than three cells, or no triangle made, the triangle loop breaks at once and
        // every known cell that is not kept counts as outside.
        const bool triangles = cells.size() >= 3 && tin.triangulate() > 0;

        std::fill(covered.begin(), covered.end(), 0);
        std::vector<std::int64_t> add;
        std::int64_t visited = 0;
        for (const Triangle* t : each<Triangle>(tin.triangles)) {
            if (!triangles) break;
            if (t->nodes[0] == nullptr || t->nodes[1] == nullptr || t->nodes[2] == nullptr)
                continue;
            Cell corner[3];
            double z[3];
            for (int k = 0; k < 3; ++k) {
                const std::int64_t i = cells[t->nodes[k]->number - 1];
                corner[k] = {static_cast<int>(i % grid.columns),
                             static_cast<int>(i / grid.columns)};
                z[k] = grid.values[i];
            }
            const Plane plane(corner, z);
            // Starting at maxError means only a miss strictly above it records a cell, and each
            // triangle adds at most one cell per round.
            double worst = thinning.maxError;
            std::int64_t worstCell = -1;
            rasterize(corner, [&](int c, int r) {
                if (c < 0 || c >= grid.columns || r < 0 || r >= grid.rows) return;
                const std::int64_t i = grid.index(c, r);
                // Marked before the kept/unknown test, so kept and unknown cells inside a triangle
                // are not taken for outside cells.
                covered[i] = 1;
                if (kept[i] != 0 || grid.known[i] == 0) return;
                const double miss = std::fabs(plane.at(c, r) - grid.values[i]);
                if (miss > worst) {
                    worst = miss;
                    worstCell = i;
                }
            });
            if (worstCell >= 0) add.push_back(worstCell);
            // Cancel is asked once per 65536 triangles, which keeps the check cheap on large TINs.
            if ((++visited & 0xFFFF) == 0 && cancel && cancel()) {
                result.cancelled = true;
                return result;
            }
        }
        // Known cells outside every triangle: a thinning lattice of them at
        // first, all of them once the lattice is down to single cells or
        // nothing else is left to add.
        std::vector<std::int64_t> outside;
        for (std::int64_t i = 0; i < cellCount; ++i) {
            if (covered[i] != 0 || kept[i] != 0 || grid.known[i] == 0) continue;
            outside.push_back(i);
        }
        for (const std::int64_t i : outside) {
            const int c = static_cast<int>(i % grid.columns);
            const int r = static_cast<int>(i / grid.columns);
            // Every outside cell is taken once no triangle asked for a cell or the stride is down
            // to 1; otherwise only those on the current stride lattice are taken.
            if (add.empty() || outsideStride <= 1 ||
                (c % outsideStride == 0 && r % outsideStride == 0))
                add.push_back(i);
        }
        outsideStride = std::max(1, outsideStride / 2);
        // No triangle misses and no known cell lies outside, so `cells`, already ascending, is the
        // result.
        if (add.empty()) {
            result.kept = std::move(cells);
            return result;
        }
        for (const std::int64_t i : add) kept[i] = 1;
        // A cancelled result leaves `kept` empty, as the header promises.
        if (cancel && cancel()) {
            result.cancelled = true;
            return result;
        }
    }
}

}  // namespace vorn::gis
