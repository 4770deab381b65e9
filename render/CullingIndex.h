#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Triangle.h"
#include "render/ColourRange.h"
#include "render/WorldBox.h"

namespace vorn {

class ContourSet;
class Tin;

// Which triangles and edges of a Tin lie near a part of the world, so that a
// pass zoomed into a large Tin looks at what it may draw instead of walking
// every list (and one with all of it in view meets the items place by place,
// which reaches their nodes and pixels sooner than the lists' order); and the
// automatic colour ranges of its node parameters, which would otherwise take
// a walk over every node in every pass. A uniform grid over the nodes' extent
// lists each item in every cell its bounding box touches; a query visits each
// item at most once.
//
// It only decides what is looked at: the layers' own tests still decide what
// is drawn. It describes the Tin as it was when built and patched since, so a
// view patches it after a local edit its document describes and builds it
// again after any other change; covers() catches a replaced Tin or changed
// list sizes, not a moved node.
class CullingIndex {
public:
    explicit CullingIndex(const Tin& tin);
    // The pieces of a contour set as its edges (it has no triangles), kept by
    // the view beside the set and rebuilt with it.
    explicit CullingIndex(const ContourSet& contours);

    bool covers(const Tin& tin) const;
    bool covers(const ContourSet& contours) const;

    // A node the index lists, moved from where the index last saw it.
    struct MovedNode {
        const Node* node;
        double fromX, fromY;
    };
    // A local edit of the Tin it was built for. Triangles changed or added
    // (live) or taken out (gone), as when a node is put into the
    // triangulation or taken out again; nodes moved, whose triangles and sides
    // the index finds where the node stood; nodes in no triangle put into the
    // node list or taken out of it. The grid entries of what changed are passed
    // over and what is live is looked at by every query from now on, wherever
    // it lies, so that a click on a large Tin need not build the index again.
    // Sides added or taken out are not followed (a view builds the side list
    // again, and then the index).
    struct Patch {
        std::vector<const Triangle*> liveTriangles, goneTriangles;
        std::vector<MovedNode> movedNodes;
        std::vector<const Node*> liveNodes, goneNodes;
    };
    // False when the index cannot follow the edit and is to be built again: a
    // node moved from a place that is not a number, or so many items patched
    // that every query would pay for them.
    bool patch(const Tin& tin, const Patch& change);
    void patchTriangles(const Tin& tin, const std::vector<const Triangle*>& live,
                        const std::vector<const Triangle*>& gone);

    // ColourRange::automaticOver of the Tin as it was built, worked out at the
    // first request for each parameter.
    const ColourRange& automaticRange(std::int32_t parameterIndex, bool positiveMinimum) const;

    // Every edge of the side list (the pieces of a contour set), or active or inactive triangle,
    // whose bounding box may meet the box. Order follows the grid, not the lists.
    template <class Visit>
    void forEachEdge(const WorldBox& box, Visit&& visit) const {
        edges_.query(
            box,
            [&visit, this](const void* item) {
                if (!patchedEdges_.stale(item)) visit(static_cast<const Segment*>(item));
            },
            [this](const void* item) __attribute__((always_inline)) {
                if (!patchedEdges_.stale(item)) askForEnds(static_cast<const Segment*>(item));
            });
        for (const void* item : patchedEdges_.live) visit(static_cast<const Segment*>(item));
    }
    template <class Visit>
    void forEachTriangle(const WorldBox& box, Visit&& visit) const {
        triangles_.query(
            box,
            [&visit, this](const void* item) {
                if (!patchedTriangles_.stale(item)) visit(static_cast<const Triangle*>(item));
            },
            [this](const void* item) __attribute__((always_inline)) {
                if (!patchedTriangles_.stale(item))
                    askForCorners(static_cast<const Triangle*>(item));
            });
        for (const void* item : patchedTriangles_.live) visit(static_cast<const Triangle*>(item));
    }

    // Every node of the list as built whose position may lie in the box, and
    // those patched since: the corners of the patched triangles (nodes added
    // by a click) and the nodes patched on their own; each once. Only the
    // Tin's committed nodes: pending ones are not indexed.
    template <class Visit>
    void forEachNode(const WorldBox& box, Visit&& visit) const {
        nodeGrid_.query(box, [&visit, this](const void* item) {
            if (!patchedNodes_.stale(item)) visit(static_cast<const Node*>(item));
        });
        for (const void* item : patchedNodes_.live) visit(static_cast<const Node*>(item));
    }

    struct Bounds {
        double xmin, ymin, xmax, ymax;
    };

private:
    // Prefetches of the positions a layer reads through an edge or a triangle,
    // which must be live: a stale entry's item may be gone. Inlined by force,
    // as are the queries' calls of them: GCC takes a function that only
    // prefetches for one without effect and drops its calls.
    __attribute__((always_inline)) static void askForEnds(const Segment* segment) {
        for (const Node* n : segment->nodes)
            if (n != nullptr) __builtin_prefetch(&n->x);
    }
    __attribute__((always_inline)) static void askForCorners(const Triangle* triangle) {
        for (const Node* n : triangle->nodes)
            if (n != nullptr) __builtin_prefetch(&n->x);
    }

    // Cells in compressed rows: the entries of cell c are entries[start[c]] to
    // entries[start[c + 1] - 1]. An entry is an item's address with two flags
    // in its low bits: the cell is the first of the item's cells in x (bit 0)
    // or in y (bit 1). A query reports an item in the first cell that both it
    // and the query share, so an item in many cells is reported once.
    struct Grid {
        double x0 = 0, y0 = 0, cell = 1;
        int nx = 0, ny = 0;
        std::vector<std::uint32_t> start;
        std::vector<std::uintptr_t> entries;
        // Items whose bounding box spans too many cells (long hull edges):
        // looked at by every query.
        std::vector<const void*> oversized;

        template <class Fill>
        void build(const Bounds& extent, std::size_t itemCount, Fill&& forEachItem);
        // visit(item) for each item listed near the box; ahead(item) for the
        // items a few entries on, to ask for what a visit reads through them.
        template <class Visit, class Ahead>
        void query(const WorldBox& box, Visit&& visit, Ahead&& ahead) const;
        template <class Visit>
        void query(const WorldBox& box, Visit&& visit) const {
            query(box, visit, [](const void*) {});
        }
        int column(double x) const;
        int row(double y) const;
    };

    struct CachedRange {
        std::int32_t parameterIndex;
        bool positiveMinimum;
        ColourRange range;
    };

    template <class ForEachSegment>
    void indexEdges(const Bounds& extent, std::size_t count, ForEachSegment&& forEachSegment);

    const void* source_;        // the Tin or the ContourSet
    const Tin* tin_ = nullptr;  // null for a contour set
    mutable std::vector<CachedRange> ranges_;
    std::int32_t nodes_, triangleCount_, sideCount_;
    Grid edges_;
    Grid triangles_;
    // Items of one grid changed since the build: their entries are stale, and
    // those still in the Tin are looked at by every query.
    struct Patched {
        std::unordered_set<const void*> staleSet;
        std::vector<const void*> live;
        bool stale(const void* item) const {
            return !staleSet.empty() && staleSet.count(item) != 0;
        }
        // `item` is live from now on, or gone.
        void mark(const void* item, bool isLive);
    };
    // Marks live the items of `grid` listed where `moved` stood that have its
    // node among their ends (`hasCorner`).
    template <class HasCorner>
    void markAround(const Grid& grid, Patched& patched, const MovedNode& moved,
                    HasCorner&& hasCorner);
    void refreshPatchedNodes();

    Patched patchedEdges_;
    Patched patchedTriangles_;
    Grid nodeGrid_;  // empty for a contour set
    // Nodes patched on their own (moved, or in no triangle), live or gone;
    // patchedNodes_ is worked out from them and the patched triangles.
    Patched ownNodes_;
    Patched patchedNodes_;
};

template <class Visit, class Ahead>
void CullingIndex::Grid::query(const WorldBox& box, Visit&& visit, Ahead&& ahead) const {
    if (nx == 0 || !(box.xmax >= box.xmin && box.ymax >= box.ymin)) return;
    const int c0 = column(box.xmin), c1 = column(box.xmax);
    const int r0 = row(box.ymin), r1 = row(box.ymax);
    for (const void* item : oversized) visit(item);
    // Two stages, so that a visit finds both the item and what it reads
    // through it at hand: the item far ahead is asked for, and the one
    // half as far, in the cache by then, has its own loads asked for.
    constexpr std::uint32_t kItemAhead = 16;
    constexpr std::uint32_t kReadsAhead = 8;
    const auto address = [](std::uintptr_t entry) {
        return reinterpret_cast<const void*>(entry & ~std::uintptr_t{3});
    };
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cellIndex = static_cast<std::size_t>(r) * nx + c;
            const std::uint32_t end = start[cellIndex + 1];
            for (std::uint32_t e = start[cellIndex]; e < end; ++e) {
                if (e + kItemAhead < entries.size())
                    __builtin_prefetch(address(entries[e + kItemAhead]));
                if (e + kReadsAhead < entries.size()) ahead(address(entries[e + kReadsAhead]));
                const std::uintptr_t entry = entries[e];
                if (((entry & 1u) != 0 || c == c0) && ((entry & 2u) != 0 || r == r0))
                    visit(address(entry));
            }
        }
    }
}

}  // namespace vorn
