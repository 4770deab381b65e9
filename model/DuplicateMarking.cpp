// Tin::markDuplicates: nodes closer than 0.0001 to an earlier node of the same
// quadrant cell are marked deleted before a triangulation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Extent.h"
#include "model/Node.h"
#include "model/Parallel.h"
#include "model/Tin.h"

namespace vorn {
namespace {

constexpr double kTolerance = 0.0001;

struct Entry {
    double x, y;
    std::uint32_t order;  // list position: names the node; the earlier node is the one kept
};

struct Box {
    double x0, y0, x1, y1;
};

// The quadrant recursion of duplicate marking. Cells are disjoint, so the top
// four can be worked on by two threads; the result does not depend on it.
class DuplicateMarker {
public:
    DuplicateMarker(std::vector<Entry> entries, std::vector<Node*> nodes)
        : entries_(std::move(entries)), nodes_(std::move(nodes)) {}

    void run(const Box& box) {
        const int n = static_cast<int>(entries_.size());
        if (!worthTwoThreads(entries_.size()) || stops(n, box)) {
            cell(0, n, box);
            return;
        }
        int start[5];
        Box child[4];
        split(0, n, box, start, child);
        inParallel(
            [&] {
                cell(start[0], start[1], child[0]);
                cell(start[1], start[2], child[1]);
            },
            [&] {
                cell(start[2], start[3], child[2]);
                cell(start[3], start[4], child[3]);
            });
    }

private:
    static bool stops(int n, const Box& b) {
        return n <= 2 || (b.x1 - b.x0 < kTolerance && b.y1 - b.y0 < kTolerance);
    }

    void cell(int begin, int end, const Box& box) {
        const int n = end - begin;
        if (n <= 1) return;
        if (n == 2) {
            const Entry& a = entries_[begin];
            const Entry& b = entries_[begin + 1];
            if (std::hypot(a.x - b.x, a.y - b.y) < kTolerance)
                nodes_[std::max(a.order, b.order)]->status = kDeleted;
            return;
        }
        if (stops(n, box)) {
            const auto first = std::min_element(
                entries_.begin() + begin, entries_.begin() + end,
                [](const Entry& a, const Entry& b) { return a.order < b.order; });
            for (int i = begin; i < end; ++i)
                if (entries_.begin() + i != first) nodes_[entries_[i].order]->status = kDeleted;
            return;
        }
        int start[5];
        Box child[4];
        split(begin, end, box, start, child);
        for (int i = 0; i < 4; ++i) cell(start[i], start[i + 1], child[i]);
    }

    // Children NE, NW, SW, SE: child i holds [start[i], start[i + 1]). Nodes on a
    // midline go north or east. West and south children end just below the
    // midline, so that every split shrinks the box even where it is a few ulps wide.
    void split(int begin, int end, const Box& b, int start[5], Box child[4]) {
        const double xm = midpoint(b.x0, b.x1), ym = midpoint(b.y0, b.y1);
        auto part = [this](int from, int to, auto pred) {
            return static_cast<int>(
                std::partition(entries_.begin() + from, entries_.begin() + to, pred) -
                entries_.begin());
        };
        const int south = part(begin, end, [ym](const Entry& q) { return q.y >= ym; });
        const int nw = part(begin, south, [xm](const Entry& q) { return q.x >= xm; });
        const int se = part(south, end, [xm](const Entry& q) { return q.x < xm; });
        const double xw = std::max(b.x0, std::nextafter(xm, -INFINITY));
        const double ys = std::max(b.y0, std::nextafter(ym, -INFINITY));
        start[0] = begin;
        start[1] = nw;
        start[2] = south;
        start[3] = se;
        start[4] = end;
        child[0] = {xm, ym, b.x1, b.y1};
        child[1] = {b.x0, ym, xw, b.y1};
        child[2] = {b.x0, b.y0, xw, ys};
        child[3] = {xm, b.y0, b.x1, ys};
    }

    static double midpoint(double lo, double hi) {
        double m = 0.5 * (lo + hi);
        if (!(m > lo) && hi > lo) m = hi;
        return m;
    }

    std::vector<Entry> entries_;
    std::vector<Node*> nodes_;  // list order
};

}  // namespace

std::int32_t Tin::markDuplicates() {
    // One walk collects the nodes and their bounds (the same as computeBounds(0.01)).
    std::vector<Entry> entries;
    std::vector<Node*> listed;
    entries.reserve(static_cast<std::size_t>(nodes.count()));
    listed.reserve(static_cast<std::size_t>(nodes.count()));
    std::uint32_t order = 0;
    Extent extent;
    for (Node* n : each<Node>(nodes)) {
        listed.push_back(n);
        if (!std::isfinite(n->workX) || !std::isfinite(n->workY)) {
            ++order;
            continue;
        }
        entries.push_back({n->workX, n->workY, order++});
        extent.add(n->workX, n->workY);
    }
    if (entries.empty()) return triangles.count();
    bounds = extent.widened(0.01);
    DuplicateMarker(std::move(entries), std::move(listed)).run({bounds[0], bounds[1], bounds[2], bounds[3]});
    return triangles.count();
}

}  // namespace vorn
