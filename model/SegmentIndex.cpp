#include "model/SegmentIndex.h"

#include <algorithm>
#include <cmath>

#include "model/Extent.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Segment.h"

namespace vorn {
namespace {

// Grid positions are computed on a box this much wider than the segment, so a
// meeting point that rounding puts a hair outside both boxes is still shared.
constexpr double kMargin = 1e-9;
// Cell coordinates are kept within this many cells of the grid's origin.
constexpr double kMostCells = 1 << 30;
// A segment over more cells than this is tested against every query instead.
constexpr std::int64_t kMostCellsPerSegment = 1024;

bool sane(const Node* n) {
    // Well inside the placeable range, so that cell arithmetic cannot overflow.
    return n != nullptr && std::fabs(n->workX) <= 1e15 && std::fabs(n->workY) <= 1e15;
}

std::int64_t cellOf(double v, double origin, double size) {
    const double c = std::clamp(std::floor((v - origin) / size), -kMostCells, kMostCells);
    return static_cast<std::int64_t>(c);
}

int orientSign(const Node* a, const Node* b, const Node* c) {
    const double o = orient2d(a->workX, a->workY, b->workX, b->workY, c->workX, c->workY);
    return (o > 0) - (o < 0);
}

// For c on the line through a and b: true when c lies beyond a in b's
// direction. The signs of coordinate differences are exact.
bool sameDirection(const Node* a, const Node* b, const Node* c) {
    auto sign = [](double v) { return (v > 0) - (v < 0); };
    return sign(b->workX - a->workX) == sign(c->workX - a->workX) &&
           sign(b->workY - a->workY) == sign(c->workY - a->workY) &&
           (c->workX != a->workX || c->workY != a->workY);
}

}  // namespace

bool segmentsCross(const Segment* a, const Segment* b) {
    const Node* a0 = a->nodes[0];
    const Node* a1 = a->nodes[1];
    const Node* b0 = b->nodes[0];
    const Node* b1 = b->nodes[1];
    if (a0 == nullptr || a1 == nullptr || b0 == nullptr || b1 == nullptr) return false;
    // One pair of nodes: a boundary loop read from a file is also its breaklines.
    if ((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0)) return false;
    // One shared end: they conflict only when they leave it in one direction.
    for (const Node* n : {a0, a1}) {
        if (n != b0 && n != b1) continue;
        const Node* p = n == a0 ? a1 : a0;
        const Node* q = n == b0 ? b1 : b0;
        return orientSign(n, p, q) == 0 && sameDirection(n, p, q);
    }
    const int o1 = orientSign(a0, a1, b0), o2 = orientSign(a0, a1, b1);
    const int o3 = orientSign(b0, b1, a0), o4 = orientSign(b0, b1, a1);
    if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0) {
        // On one line: they conflict when their closed extents meet. Positions
        // on a line are ordered by x, then y, which needs no arithmetic.
        auto before = [](const Node* u, const Node* v) {
            return u->workX < v->workX || (u->workX == v->workX && u->workY < v->workY);
        };
        auto low = [&](const Node* u, const Node* v) { return before(v, u) ? v : u; };
        auto high = [&](const Node* u, const Node* v) { return before(v, u) ? u : v; };
        return !before(high(a0, a1), low(b0, b1)) && !before(high(b0, b1), low(a0, a1));
    }
    // Crossing, or one touching the other: each has the other's ends on both
    // sides of its line, or on it.
    return o1 * o2 <= 0 && o3 * o4 <= 0;
}

std::uint64_t SegmentIndex::key(std::int64_t i, std::int64_t j) {
    return (static_cast<std::uint64_t>(i) << 32) ^ static_cast<std::uint64_t>(j & 0xFFFFFFFF);
}

void SegmentIndex::rebuild() {
    Extent extent;
    double length = 0;
    std::size_t counted = 0;
    for (const Segment* s : members_) {
        if (!sane(s->nodes[0]) || !sane(s->nodes[1])) continue;
        for (const Node* end : s->nodes) extent.add(end->workX, end->workY);
        length += s->nodes[0]->distanceTo(s->nodes[1]);
        ++counted;
    }
    x0_ = extent.empty() ? 0.0 : extent.x0;
    y0_ = extent.empty() ? 0.0 : extent.y0;
    const double span = extent.empty() ? 1.0 : std::max(extent.x1 - x0_, extent.y1 - y0_);
    const double mean = counted > 0 ? length / static_cast<double>(counted) : span;
    // Not so small that coordinates leave the cell range.
    cellSize_ = std::max({2.0 * mean, span / (1 << 20), 1e-9});
    cells_.clear();
    unplaced_.clear();
    builtFor_ = members_.size();
    for (Segment* s : members_) place(s);
}

bool SegmentIndex::cellRange(const Segment* s, CellRange& r) const {
    const Node* a = s->nodes[0];
    const Node* b = s->nodes[1];
    if (!sane(a) || !sane(b)) return false;
    const double mx = kMargin * (1.0 + std::fabs(a->workX) + std::fabs(b->workX));
    const double my = kMargin * (1.0 + std::fabs(a->workY) + std::fabs(b->workY));
    r.i0 = cellOf(std::min(a->workX, b->workX) - mx, x0_, cellSize_);
    r.i1 = cellOf(std::max(a->workX, b->workX) + mx, x0_, cellSize_);
    r.j0 = cellOf(std::min(a->workY, b->workY) - my, y0_, cellSize_);
    r.j1 = cellOf(std::max(a->workY, b->workY) + my, y0_, cellSize_);
    return (r.i1 - r.i0 + 1) * (r.j1 - r.j0 + 1) <= kMostCellsPerSegment;
}

void SegmentIndex::insert(Segment* s) {
    if (!members_.insert(s).second) return;
    if (members_.size() > 2 * builtFor_ + 16) {
        rebuild();
        return;
    }
    place(s);
}

void SegmentIndex::place(Segment* s) {
    CellRange r{};
    if (!cellRange(s, r)) {
        unplaced_.push_back(s);
        return;
    }
    for (std::int64_t j = r.j0; j <= r.j1; ++j)
        for (std::int64_t i = r.i0; i <= r.i1; ++i) cells_[key(i, j)].push_back(s);
}

void SegmentIndex::remove(Segment* s) {
    if (members_.erase(s) == 0) return;
    auto drop = [s](std::vector<Segment*>& v) {
        auto it = std::find(v.begin(), v.end(), s);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    CellRange r{};
    if (!cellRange(s, r)) {
        drop(unplaced_);
        return;
    }
    for (std::int64_t j = r.j0; j <= r.j1; ++j)
        for (std::int64_t i = r.i0; i <= r.i1; ++i) {
            auto cell = cells_.find(key(i, j));
            if (cell != cells_.end()) drop(cell->second);
        }
}

bool SegmentIndex::crossesAny(const Segment* s) const {
    auto crossedBy = [s](const std::vector<Segment*>& v) {
        for (const Segment* other : v)
            if (other != s && segmentsCross(s, other)) return true;
        return false;
    };
    if (crossedBy(unplaced_)) return true;
    CellRange r{};
    if (!cellRange(s, r)) {
        for (const Segment* other : members_)
            if (other != s && segmentsCross(s, other)) return true;
        return false;
    }
    for (std::int64_t j = r.j0; j <= r.j1; ++j)
        for (std::int64_t i = r.i0; i <= r.i1; ++i) {
            auto cell = cells_.find(key(i, j));
            if (cell != cells_.end() && crossedBy(cell->second)) return true;
        }
    return false;
}

}  // namespace vorn
