// Tin::markDuplicates: nodes closer than 0.0001 to an earlier node of the same
// quadrant cell are marked deleted before a triangulation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Node.h"
#include "model/Tin.h"

namespace vorn {
namespace {

constexpr double kTolerance = 0.0001;

struct Entry {
    double x, y;
    Node* node;
    std::uint32_t order;  // list position: the earlier node is the one kept
};

class DuplicateMarker {
public:
    explicit DuplicateMarker(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    void run(double x0, double y0, double x1, double y1) {
        cell(0, static_cast<int>(entries_.size()), x0, y0, x1, y1);
    }

private:
    void cell(int begin, int end, double x0, double y0, double x1, double y1) {
        const int n = end - begin;
        if (n <= 1) return;
        if (n == 2) {
            const Entry& a = entries_[begin];
            const Entry& b = entries_[begin + 1];
            if (std::hypot(a.x - b.x, a.y - b.y) < kTolerance)
                (a.order < b.order ? b : a).node->status = kDeleted;
            return;
        }
        if (x1 - x0 < kTolerance && y1 - y0 < kTolerance) {
            const auto first = std::min_element(
                entries_.begin() + begin, entries_.begin() + end,
                [](const Entry& a, const Entry& b) { return a.order < b.order; });
            for (int i = begin; i < end; ++i)
                if (entries_.begin() + i != first) entries_[i].node->status = kDeleted;
            return;
        }
        const double xm = midpoint(x0, x1), ym = midpoint(y0, y1);
        auto split = [this](int b, int e, auto pred) {
            return static_cast<int>(
                std::partition(entries_.begin() + b, entries_.begin() + e, pred) -
                entries_.begin());
        };
        const int south = split(begin, end, [ym](const Entry& q) { return q.y >= ym; });
        const int nw = split(begin, south, [xm](const Entry& q) { return q.x >= xm; });
        const int se = split(south, end, [xm](const Entry& q) { return q.x < xm; });
        // West and south children end just below the midline, so that every
        // split shrinks the box even where it is only a few ulps wide.
        const double xw = std::max(x0, std::nextafter(xm, -INFINITY));
        const double ys = std::max(y0, std::nextafter(ym, -INFINITY));
        cell(begin, nw, xm, ym, x1, y1);   // NE
        cell(nw, south, x0, ym, xw, y1);   // NW
        cell(south, se, x0, y0, xw, ys);   // SW
        cell(se, end, xm, y0, x1, ys);     // SE
    }

    static double midpoint(double lo, double hi) {
        double m = 0.5 * (lo + hi);
        if (!(m > lo) && hi > lo) m = hi;
        return m;
    }

    std::vector<Entry> entries_;
};

}  // namespace

std::int32_t Tin::markDuplicates() {
    const auto box = computeBounds(0.01);
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(nodes.count()));
    std::uint32_t order = 0;
    for (Node* n : each<Node>(nodes)) {
        ++order;
        if (std::isfinite(n->workX) && std::isfinite(n->workY))
            entries.push_back({n->workX, n->workY, n, order});
    }
    DuplicateMarker(std::move(entries)).run(box[0], box[1], box[2], box[3]);
    return triangles.count();
}

}  // namespace vorn
