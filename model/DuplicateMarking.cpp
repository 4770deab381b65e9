// Tin::markDuplicates: nodes closer than 0.0001 to an earlier node of the same
// quadrant cell (stored positions) are marked deleted before a triangulation,
// each with the node it duplicates, which takes its place.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Extent.h"
#include "model/Node.h"
#include "model/Parallel.h"
#include "model/QuadrantSplit.h"
#include "model/ReleasableArray.h"
#include "model/Tin.h"

namespace vorn {
namespace {

constexpr double kTolerance = 0.0001;

struct Entry {
    double x, y;
    std::uint32_t order;  // list position: names the node; the earlier node is the one kept
};

// The quadrant recursion of duplicate marking. Cells are disjoint, so the top
// four can be worked on by two threads; the result does not depend on it.
class DuplicateMarker {
public:
    // The first `count` entries are used.
    DuplicateMarker(ReleasableArray<Entry> entries, std::size_t count, ReleasableArray<Node*> nodes)
        : entries_(std::move(entries)), count_(count), nodes_(std::move(nodes)) {}

    // The duplicates found, in no particular order.
    std::vector<Tin::Duplicate> run(const Box& box) {
        const int n = static_cast<int>(count_);
        std::vector<Tin::Duplicate> found;
        if (!worthTwoThreads(count_) || stops(n, box)) {
            cell(0, n, box, found);
            return found;
        }
        const Quadrants q = splitQuadrants(entries_.data(), 0, n, box);
        std::vector<Tin::Duplicate> second;
        inParallel(
            [&] {
                cell(q.start[0], q.start[1], q.box[0], found);
                cell(q.start[1], q.start[2], q.box[1], found);
            },
            [&] {
                cell(q.start[2], q.start[3], q.box[2], second);
                cell(q.start[3], q.start[4], q.box[3], second);
            });
        found.insert(found.end(), second.begin(), second.end());
        return found;
    }

private:
    static bool stops(int n, const Box& b) {
        return n <= 2 || (b.x1 - b.x0 < kTolerance && b.y1 - b.y0 < kTolerance);
    }

    void cell(int begin, int end, const Box& box, std::vector<Tin::Duplicate>& found) {
        const int n = end - begin;
        const Entry* at = entries_.data();
        if (n <= 1) return;
        if (n == 2) {
            const Entry& a = at[begin];
            const Entry& b = at[begin + 1];
            if (std::hypot(a.x - b.x, a.y - b.y) < kTolerance)
                mark(std::max(a.order, b.order), std::min(a.order, b.order), found);
            return;
        }
        if (stops(n, box)) {
            const auto first =
                std::min_element(at + begin, at + end,
                                 [](const Entry& a, const Entry& b) { return a.order < b.order; });
            for (const Entry* e = at + begin; e != at + end; ++e)
                if (e != first) mark(e->order, first->order, found);
            return;
        }
        const Quadrants q = splitQuadrants(entries_.data(), begin, end, box);
        for (int i = 0; i < 4; ++i) cell(q.start[i], q.start[i + 1], q.box[i], found);
    }

    void mark(std::uint32_t duplicate, std::uint32_t keeper, std::vector<Tin::Duplicate>& found) {
        Node* node = nodes_[duplicate];
        found.push_back({node, nodes_[keeper], node->status});
        node->status = kDeleted;
    }

    // Mapped, not heap, memory: it goes back to the system when the marking ends.
    ReleasableArray<Entry> entries_;
    std::size_t count_;
    ReleasableArray<Node*> nodes_;  // list order
};

}  // namespace

std::int32_t Tin::markDuplicates() {
    markAndListDuplicates();
    return triangles.count();
}

std::vector<Tin::Duplicate> Tin::markAndListDuplicates() {
    // One walk collects the nodes and their bounds (the same as computeBounds(0.01)).
    const auto count = static_cast<std::size_t>(nodes.count());
    ReleasableArray<Entry> entries(count);
    ReleasableArray<Node*> listed(count);
    std::size_t used = 0;
    std::uint32_t order = 0;
    Extent extent;
    for (Node* n : each<Node>(nodes)) {
        // Working positions are the stored ones; a caller may have moved a
        // node's working position for a trial and left it so.
        n->restorePosition();
        listed[order] = n;
        if (!placeable(n->workX, n->workY)) {
            ++order;
            continue;
        }
        entries[used++] = {n->workX, n->workY, order++};
        extent.add(n->workX, n->workY);
    }
    if (used == 0) return {};
    bounds = extent.widened(0.01);
    return DuplicateMarker(std::move(entries), used, std::move(listed))
        .run({bounds[0], bounds[1], bounds[2], bounds[3]});
}

}  // namespace vorn
