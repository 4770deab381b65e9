#include "render/CullingIndex.h"

#include <algorithm>
#include <cmath>

#include "model/ContourSet.h"
#include "model/Extent.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// About this many entries per cell keeps both the grid and a query's visit small.
constexpr double kItemsPerCell = 8.0;
constexpr int kMaxCellsPerAxis = 4096;
// An item over more cells than this is kept apart instead of in each of them.
constexpr long kMaxCellsPerItem = 64;
// Patches are carried until they reach this many items, or this share of all.
constexpr std::size_t kMinPatchLimit = 4096;
constexpr std::size_t kPatchShareLimit = 8;

bool finite(double v) { return std::isfinite(v); }

// Two flags ride in the low bits of an item's address.
static_assert(alignof(Segment) >= 4 && alignof(Triangle) >= 4);

}  // namespace

int CullingIndex::Grid::column(double x) const {
    const double c = std::floor((x - x0) / cell);
    if (!(c > 0)) return 0;
    return c >= nx - 1 ? nx - 1 : static_cast<int>(c);
}

int CullingIndex::Grid::row(double y) const {
    const double r = std::floor((y - y0) / cell);
    if (!(r > 0)) return 0;
    return r >= ny - 1 ? ny - 1 : static_cast<int>(r);
}

// `forEachItem(add)` calls add(address, bounds) for every item; it runs twice,
// once to count the entries of each cell and once to place them.
template <class Fill>
void CullingIndex::Grid::build(const Bounds& extent, std::size_t itemCount, Fill&& forEachItem) {
    const double width = std::max(extent.xmax - extent.xmin, 1e-9);
    const double height = std::max(extent.ymax - extent.ymin, 1e-9);
    const double cells = std::max(1.0, static_cast<double>(itemCount) / kItemsPerCell);
    cell = std::sqrt(width * height / cells);
    cell = std::max({cell, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis});
    x0 = extent.xmin;
    y0 = extent.ymin;
    nx = std::clamp(static_cast<int>(std::ceil(width / cell)), 1, kMaxCellsPerAxis);
    ny = std::clamp(static_cast<int>(std::ceil(height / cell)), 1, kMaxCellsPerAxis);
    start.assign(static_cast<std::size_t>(nx) * ny + 1, 0);

    auto spansTooMany = [](int c0, int c1, int r0, int r1) {
        return static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerItem;
    };
    oversized.clear();
    forEachItem([this, &spansTooMany](const void*, const Bounds& b) {
        const int c0 = column(b.xmin), c1 = column(b.xmax);
        if (spansTooMany(c0, c1, row(b.ymin), row(b.ymax))) return;
        for (int r = row(b.ymin), r1 = row(b.ymax); r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++start[static_cast<std::size_t>(r) * nx + c + 1];
    });
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    entries.resize(start.back());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    forEachItem([this, &next, &spansTooMany](const void* item, const Bounds& b) {
        const auto address = reinterpret_cast<std::uintptr_t>(item);
        const int c0 = column(b.xmin), c1 = column(b.xmax);
        const int r0 = row(b.ymin), r1 = row(b.ymax);
        if (spansTooMany(c0, c1, r0, r1)) {
            oversized.push_back(item);
            return;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::uintptr_t flags = (c == c0 ? 1u : 0u) | (r == r0 ? 2u : 0u);
                entries[next[static_cast<std::size_t>(r) * nx + c]++] = address | flags;
            }
    });
}

namespace {

// The extent of the placeable positions among the nodes; a zero box when none is.
template <class Nodes>
CullingIndex::Bounds placeableExtent(const Nodes& nodes) {
    Extent extent;
    for (const Item* item = nodes.head(); item; item = item->next) {
        const auto* n = static_cast<const Node*>(item);
        if (placeable(n->x, n->y)) extent.add(n->x, n->y);
    }
    if (extent.empty()) return {0, 0, 0, 0};
    return {extent.x0, extent.y0, extent.x1, extent.y1};
}

}  // namespace

// Edges with a missing end or a position that is not a number are left out:
// no layer draws them.
template <class ForEachSegment>
void CullingIndex::indexEdges(const Bounds& extent, std::size_t count,
                              ForEachSegment&& forEachSegment) {
    edges_.build(extent, count, [&forEachSegment](auto&& add) {
        forEachSegment([&add](const Segment* s) {
            const Node* a = s->nodes[0];
            const Node* b = s->nodes[1];
            if (!a || !b) return;
            const Bounds bounds{std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x),
                                std::max(a->y, b->y)};
            if (finite(bounds.xmin + bounds.xmax + bounds.ymin + bounds.ymax)) add(s, bounds);
        });
    });
}

CullingIndex::CullingIndex(const Tin& tin)
    : source_(&tin),
      tin_(&tin),
      nodes_(tin.nodes.count()),
      triangleCount_(tin.triangles.count()),
      sideCount_(tin.sides.count()) {
    const Bounds bounds = placeableExtent(tin.nodes);
    indexEdges(bounds, static_cast<std::size_t>(sideCount_), [&tin](auto&& add) {
        for (const Item* item = tin.sides.head(); item; item = item->next)
            add(static_cast<const Segment*>(item));
    });
    triangles_.build(bounds, static_cast<std::size_t>(triangleCount_), [&tin](auto&& add) {
        for (const Item* item = tin.triangles.head(); item; item = item->next) {
            const auto* t = static_cast<const Triangle*>(item);
            const Node* a = t->nodes[0];
            const Node* b = t->nodes[1];
            const Node* c = t->nodes[2];
            if (!a || !b || !c) continue;
            const Bounds box{std::min({a->x, b->x, c->x}), std::min({a->y, b->y, c->y}),
                             std::max({a->x, b->x, c->x}), std::max({a->y, b->y, c->y})};
            if (finite(box.xmin + box.xmax + box.ymin + box.ymax)) add(t, box);
        }
    });
    nodeGrid_.build(bounds, static_cast<std::size_t>(nodes_), [&tin](auto&& add) {
        for (const Item* item = tin.nodes.head(); item; item = item->next) {
            const auto* n = static_cast<const Node*>(item);
            if (finite(n->x + n->y)) add(n, Bounds{n->x, n->y, n->x, n->y});
        }
    });
}

CullingIndex::CullingIndex(const ContourSet& contours)
    : source_(&contours),
      nodes_(contours.contourNodes.count()),
      triangleCount_(0),
      sideCount_(contours.contourSegments.count()) {
    indexEdges(placeableExtent(contours.contourNodes), static_cast<std::size_t>(sideCount_),
               [&contours](auto&& add) {
                   for (const Item* item = contours.contourSegments.head(); item; item = item->next)
                       add(static_cast<const Segment*>(item));
               });
}

const ColourRange& CullingIndex::automaticRange(std::int32_t parameterIndex,
                                                bool positiveMinimum) const {
    for (const CachedRange& cached : ranges_)
        if (cached.parameterIndex == parameterIndex && cached.positiveMinimum == positiveMinimum)
            return cached.range;
    ranges_.push_back({parameterIndex, positiveMinimum,
                       tin_ != nullptr
                           ? ColourRange::automaticOver(*tin_, parameterIndex, positiveMinimum)
                           : ColourRange{}});
    return ranges_.back().range;
}

bool CullingIndex::covers(const ContourSet& contours) const {
    return &contours == source_ && contours.contourNodes.count() == nodes_ &&
           contours.contourSegments.count() == sideCount_;
}

bool CullingIndex::covers(const Tin& tin) const {
    return &tin == tin_ && tin.nodes.count() == nodes_ && tin.triangles.count() == triangleCount_ &&
           tin.sides.count() == sideCount_;
}

void CullingIndex::Patched::mark(const void* item, bool isLive) {
    staleSet.insert(item);
    const auto at = std::find(live.begin(), live.end(), item);
    if (isLive && at == live.end()) {
        live.push_back(item);
    } else if (!isLive && at != live.end()) {
        *at = live.back();
        live.pop_back();
    }
}

template <class HasCorner>
void CullingIndex::markAround(const Grid& grid, Patched& patched, const MovedNode& moved,
                              HasCorner&& hasCorner) {
    // Each item with the node among its ends has a bounding box holding where
    // the node stood, so its entries include that place's cell.
    std::vector<const void*> found;
    grid.query(WorldBox{moved.fromX, moved.fromY, moved.fromX, moved.fromY}, [&](const void* item) {
        if (!patched.stale(item) && hasCorner(item, moved.node)) found.push_back(item);
    });
    for (const void* item : found) patched.mark(item, true);
}

void CullingIndex::refreshPatchedNodes() {
    // The corners of the changed triangles, wherever they are now: nodes added
    // since the build are among them, and nodes taken out again are not.
    patchedNodes_.staleSet = ownNodes_.staleSet;
    patchedNodes_.live.clear();
    std::unordered_set<const void*> listed;
    const auto list = [&](const void* node) {
        if (node == nullptr || !listed.insert(node).second) return;
        patchedNodes_.live.push_back(node);
        patchedNodes_.staleSet.insert(node);
    };
    for (const void* node : ownNodes_.live) list(node);
    for (const void* item : patchedTriangles_.live)
        for (const Node* node : static_cast<const Triangle*>(item)->nodes) list(node);
}

bool CullingIndex::patch(const Tin& tin, const Patch& change) {
    if (&tin != tin_) return false;
    for (const Triangle* t : change.goneTriangles) patchedTriangles_.mark(t, false);
    // Live again after a redo, or still live: each is looked at once.
    for (const Triangle* t : change.liveTriangles) patchedTriangles_.mark(t, true);
    for (const MovedNode& moved : change.movedNodes) {
        if (!finite(moved.fromX + moved.fromY)) return false;
        markAround(triangles_, patchedTriangles_, moved, [](const void* item, const Node* node) {
            const auto* t = static_cast<const Triangle*>(item);
            return t->nodes[0] == node || t->nodes[1] == node || t->nodes[2] == node;
        });
        markAround(edges_, patchedEdges_, moved, [](const void* item, const Node* node) {
            const auto* s = static_cast<const Segment*>(item);
            return s->nodes[0] == node || s->nodes[1] == node;
        });
        // Found where it stood, or live already; a pending node stays out.
        markAround(nodeGrid_, ownNodes_, moved,
                   [](const void* item, const Node* node) { return item == node; });
    }
    for (const Node* n : change.goneNodes) ownNodes_.mark(n, false);
    for (const Node* n : change.liveNodes) ownNodes_.mark(n, true);
    refreshPatchedNodes();
    nodes_ = tin.nodes.count();
    triangleCount_ = tin.triangles.count();
    // Node values may have changed with the nodes.
    ranges_.clear();
    // Every query looks at what is patched: past a share of the whole, a new
    // build is cheaper than carrying it.
    const std::size_t patched = patchedTriangles_.staleSet.size() + patchedEdges_.staleSet.size() +
                                patchedNodes_.staleSet.size();
    const std::size_t items = static_cast<std::size_t>(triangleCount_) +
                              static_cast<std::size_t>(sideCount_) +
                              static_cast<std::size_t>(nodes_);
    return patched <= std::max<std::size_t>(kMinPatchLimit, items / kPatchShareLimit);
}

void CullingIndex::patchTriangles(const Tin& tin, const std::vector<const Triangle*>& live,
                                  const std::vector<const Triangle*>& gone) {
    Patch change;
    change.liveTriangles = live;
    change.goneTriangles = gone;
    patch(tin, change);
}

}  // namespace vorn
