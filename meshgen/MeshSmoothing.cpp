#include "meshgen/MeshSmoothing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Queries.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// A sliding node keeps at least a third of its span from either neighbour.
constexpr double kSpanLow = 0.33333;
constexpr double kSpanHigh = 0.66667;

bool isTriangle(const Element* e) { return e != nullptr && e->isTriangle(); }

// Gives `node` elevation 100.0 and then the bed's values at its working
// position when the bed has a triangle there; neither position changes.
void takeBedValues(Node* node, Tin& bed) {
    const double x = node->x, y = node->y, wx = node->workX, wy = node->workY;
    node->z = 100.0;
    // Interpolation also rebuilds the position from the bed's corners, up to
    // a rounding; the node keeps the position it has.
    if (interpolateAtPoint(bed, wx, wy, *node)) {
        node->x = x;
        node->y = y;
        node->workX = wx;
        node->workY = wy;
    }
}

void moveTo(Node* node, double x, double y, Tin& bed) {
    node->setPosition(x, y, 100.0);
    takeBedValues(node, bed);
}

struct Target {
    double x = 0, y = 0;
};

// Weight of a triangle in the floating and breakline passes.
double biasedWeight(Triangle& t, Tin& bed, double b) {
    const double root = std::sqrt(std::fabs(t.computeArea()));
    if (b == 0.0) return root;
    return (std::fabs(centroidDifference(t, bed)) * b + (1.0 - b)) * root;
}

// The target (S/W + P)/2 of `p` over its closed ring of triangles, walked from
// `start` across the side from p to the corner after it (neighbour k - 1 for p
// at corner k) until `start` comes back. A linked boundary segment is crossed
// to the triangle beyond it. False when the ring is open (p on the hull), the
// walk meets a triangle without p or takes more than `limit` steps, or the
// triangles weigh nothing.
bool ringTarget(Node* p, Triangle* start, Tin& bed, double b, std::size_t limit, Target& q) {
    double weights = 0, sx = 0, sy = 0;
    Triangle* e = start;
    for (std::size_t step = 0; step < limit; ++step) {
        const int k = e->indexOfNode(p);
        if (k < 0) return false;
        const double w = biasedWeight(*e, bed, b);
        weights += 4.0 * w;
        sx += w * (p->workX + e->nodes[0]->workX + e->nodes[1]->workX + e->nodes[2]->workX);
        sy += w * (p->workY + e->nodes[0]->workY + e->nodes[1]->workY + e->nodes[2]->workY);
        Triangle* next = acrossFrom(e, e->neighbours[(k + 2) % 3]);
        if (next == nullptr) return false;
        if (next == start) {
            if (!(weights > 0.0)) return false;
            q.x = (sx / weights + p->workX) / 2.0;
            q.y = (sy / weights + p->workY) / 2.0;
            return true;
        }
        e = next;
    }
    return false;
}

// The target (S/W + N)/2 of a sliding boundary node over the fan of triangles
// from `start` (left of the segment ending at n) while the next one is a
// triangle other than `start`, each weighing sqrt|A|.
bool fanTarget(Node* n, Triangle* start, std::size_t limit, Target& q) {
    double weights = 0, sx = 0, sy = 0;
    Triangle* e = start;
    for (std::size_t step = 0;; ++step) {
        if (step >= limit) return false;
        const int k = e->indexOfNode(n);
        if (k < 0) return false;
        const double w = std::sqrt(std::fabs(e->computeArea()));
        weights += 3.0 * w;
        sx += w * (e->nodes[0]->workX + e->nodes[1]->workX + e->nodes[2]->workX);
        sy += w * (e->nodes[0]->workY + e->nodes[1]->workY + e->nodes[2]->workY);
        Element* next = e->neighbours[(k + 2) % 3];
        if (!isTriangle(next) || next == start) break;
        e = static_cast<Triangle*>(next);
    }
    if (!(weights > 0.0)) return false;
    q.x = (sx / weights + n->workX) / 2.0;
    q.y = (sy / weights + n->workY) / 2.0;
    return true;
}

// Moves `n` to A + K (B - A), K the projection of the target on A-B kept in
// the middle third. The span is taken between the neighbours' stored
// positions, so a node on a straight boundary stays on it in the file.
bool slideAlong(Node* n, const Node* a, const Node* b, const Target& q, Tin& bed) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double span = dx * dx + dy * dy;
    if (!(span > 0.0)) return false;
    const double k =
        std::clamp(((q.x - a->x) * dx + (q.y - a->y) * dy) / span, kSpanLow, kSpanHigh);
    moveTo(n, a->x + k * dx, a->y + k * dy, bed);
    return true;
}

// The sliding node N between `g` and the segment after it, with that segment;
// null when N is not sliding or the next segment does not start at N.
Segment* followingAtSlidingNode(Segment* g) {
    Node* n = g->nodes[1];
    auto* h = static_cast<Segment*>(g->next);
    if (n == nullptr || n->status != kSliding || h == nullptr || h->nodes[0] != n) return nullptr;
    return h;
}

}  // namespace

SmoothingReport smoothMesh(Tin& mesh, Tin& bed, int passes, double bias,
                           const ProgressCallback& progress) {
    SmoothingReport report;
    const double b = std::sqrt(std::isnan(bias) ? 0.0 : std::clamp(bias, 0.0, 1.0));
    // No ring has more triangles than the mesh, so a longer walk is circling.
    const std::size_t limit = static_cast<std::size_t>(mesh.triangles.count()) + 1;
    std::vector<double> newX, newY;
    std::vector<char> computed;

    for (int pass = 0; pass < passes; ++pass) {
        if (progress) progress("Smoothing", static_cast<double>(pass) / passes);

        // 1. Floating targets, from the positions before any node of this pass moves.
        const auto count = static_cast<std::size_t>(mesh.nodes.count());
        newX.assign(count, 0.0);
        newY.assign(count, 0.0);
        computed.assign(count, 0);
        std::size_t i = 0;
        for (Node* p : each<Node>(mesh.nodes)) {
            if (p->status == kFloating && p->onBoundary == 0 && p->hintElement != nullptr) {
                if (!p->hintElement->isActive()) {
                    p->status = kDeleted;
                    ++report.deleted;
                } else {
                    Target q;
                    if (ringTarget(p, p->hintElement, bed, b, limit, q)) {
                        newX[i] = q.x;
                        newY[i] = q.y;
                        computed[i] = 1;
                    }
                }
            }
            ++i;
        }

        // 2. Sliding breakline nodes, each moved before the next is looked at.
        for (Segment* g : each<Segment>(mesh.breaklines)) {
            const Segment* h = followingAtSlidingNode(g);
            Node* n = g->nodes[1];
            Target q;
            if (h == nullptr || n->hintElement == nullptr ||
                !ringTarget(n, n->hintElement, bed, b, limit, q))
                continue;
            if (slideAlong(n, g->nodes[0], h->nodes[1], q, bed)) ++report.slidingMoved;
        }

        // 3. Sliding boundary nodes, likewise.
        for (Segment* g : each<Segment>(mesh.boundarySegments)) {
            const Segment* h = followingAtSlidingNode(g);
            Target q;
            if (h == nullptr || !isTriangle(g->neighbours[0]) ||
                !fanTarget(g->nodes[1], static_cast<Triangle*>(g->neighbours[0]), limit, q))
                continue;
            if (slideAlong(g->nodes[1], g->nodes[0], h->nodes[1], q, bed)) ++report.slidingMoved;
        }

        // 4. Floating nodes take their targets; the others keep their position
        // (stored and working alike) and only take the bed's values again.
        i = 0;
        for (Node* p : each<Node>(mesh.nodes)) {
            if (p->status == kFloating) {
                if (computed[i]) {
                    moveTo(p, newX[i], newY[i], bed);
                    ++report.floatingMoved;
                } else {
                    takeBedValues(p, bed);
                }
            }
            ++i;
        }
    }
    if (progress) progress("Smoothing", 1.0);
    return report;
}

int longestSide(const Triangle& triangle) {
    const double d0 = triangle.nodes[1]->distanceTo(triangle.nodes[2]);
    const double d1 = triangle.nodes[2]->distanceTo(triangle.nodes[0]);
    const double d2 = triangle.nodes[0]->distanceTo(triangle.nodes[1]);
    if (d0 > d1 && d0 > d2) return 0;
    if (d0 < d1 && d1 > d2) return 1;
    return 2;
}

std::int32_t splitPoorBoundaryTriangles(Tin& mesh, double threshold) {
    std::int32_t splits = 0;
    // Splitting appends nodes and segments but leaves the triangles alone.
    for (Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive() || !(t->qualityIndex() < threshold)) continue;
        int segments = 0;
        int across = -1;
        for (int i = 0; i < 3; ++i) {
            if (t->neighbours[i] != nullptr && !t->neighbours[i]->isTriangle()) {
                ++segments;
                across = i;
            }
        }
        if (segments != 1 || across != longestSide(*t)) continue;
        mesh.splitSegment(static_cast<Segment*>(t->neighbours[across]), mesh.boundarySegments, 0.5);
        ++splits;
    }
    return splits;
}

}  // namespace vorn
