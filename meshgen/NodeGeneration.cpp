/*
 * Adds candidate nodes and boundary segments to a Tin's pending lists (newNodes,
 * newBoundarySegments). It covers boundary loops from a clicked polygon, nodes spaced along those
 * loops, lattice and radial fills, and centroid refinement, plus edits that split a boundary
 * segment, fix breakline ends or mark nodes deleted. Each fill makes a candidate node, then
 * keepWhereInside either destroys it or gives it the bed's values and appends it. A fill's running
 * node number advances only for kept nodes, so a fill numbers its kept nodes consecutively.
 */
#include "meshgen/NodeGeneration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "model/Node.h"
#include "model/Physics.h"
#include "model/Queries.h"
#include "model/RandomSource.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// More lattice candidates than this are not tried: no mesh the flow model can
// run has them, and the loops would take hours.
constexpr double kMostFillCandidates = 1e9;

// A point that falls in no triangle of `tin` counts as outside, the same as one in an inactive
// triangle.
bool activeAt(Tin& tin, double x, double y) {
    const Triangle* t = tin.locate(x, y);
    return t != nullptr && t->isActive();
}

// Gives `node` the values of `source` where it stands, when `source` has a
// triangle there.
void takeValues(Tin& source, Node* node) {
    if (const Triangle* t = source.locate(node->x, node->y))
        takeValuesAt(*t, node->x, node->y, *node);
}

// Keeps the candidate node in mesh.newNodes when `bed` has a triangle at its
// position and every Tin of `active` an active one; destroys it otherwise.
bool keepWhereInside(Tin& mesh, Node* node, Tin& bed, std::initializer_list<Tin*> active) {
    const double x = node->x, y = node->y;
    const Triangle* source = bed.locate(x, y);
    bool keep = source != nullptr;
    // Short-circuits after the first miss; fillNodes passes {region, domain}, so a node must be in
    // active triangles of both.
    for (Tin* tin : active) keep = keep && activeAt(*tin, x, y);
    if (!keep) {
        delete node;
        return false;
    }
    takeValuesAt(*source, x, y, *node);
    mesh.newNodes.append(node);
    return true;
}

}  // namespace

// The node is made before the test and destroyed on rejection, so `inside` only gates it and
// `source` alone supplies its values.
Node* addNode(Tin& target, double x, double y, Tin& inside, Tin& source) {
    Node* node = target.physics->makeNode(target.nextNodeNumber(), x, y, 100.0);
    const Triangle* from = source.locate(x, y);
    if (from == nullptr || !activeAt(inside, x, y)) {
        delete node;
        return nullptr;
    }
    takeValuesAt(*from, x, y, *node);
    target.newNodes.append(node);
    return node;
}

void defineBoundary(Tin& boundary, std::vector<MapPoint> polygon, bool external, Tin& bed) {
    if (polygon.empty()) return;
    // Twice the signed area, negative for a counter-clockwise polygon.
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const MapPoint& a = polygon[i];
        const MapPoint& b = polygon[(i + 1) % polygon.size()];
        area += (a.y - b.y) * (a.x + b.x);
    }
    area *= 0.5;
    // A zero area (collinear or degenerate polygon) keeps the given order.
    if ((external && area > 0) || (!external && area < 0))
        std::reverse(polygon.begin(), polygon.end());

    Node* first = nullptr;
    for (const MapPoint& p : polygon) {
        // A vertex outside the bed is skipped, the first one included.
        if (first == nullptr)
            first = addNode(boundary, p.x, p.y, bed, bed);
        else
            boundary.addBoundaryVertexInside(p.x, p.y, bed);
    }
    if (first != nullptr) {
        // An internal loop is closed back to its first node unless the last pending node already
        // is that node.
        if (external)
            boundary.closeBoundary();
        else if (boundary.newNodes.last() != first)
            boundary.closeBoundaryAt(first);
    }
    // The nodes are committed before enforceBoundary makes the loop's sides into triangulation
    // sides.
    boundary.commitNewNodes();
    boundary.enforceBoundary();
}

std::int32_t generateBoundaryNodes(Tin& mesh, double spacing, Tin& boundary, Tin& bed) {
    // A spacing of 0, a negative one or NaN leaves the lists untouched and returns the current
    // count.
    if (!(spacing > 0)) return mesh.newBoundarySegments.count();
    const Physics& physics = *mesh.physics;
    auto makeAt = [&](const Segment* on, double t, std::int32_t status) {
        Node* n = physics.makeNode(mesh.nextNodeNumber(), 100.0, 100.0, 100.0);
        n->status = status;
        mesh.newNodes.append(n);
        on->interpolateAlong(t, n);
        takeValues(bed, n);
        return n;
    };

    Node* loopStart = nullptr;  // F, the first node of the loop being walked
    Node* firstMade = nullptr;  // N0
    Node* previous = nullptr;
    // Segments of one loop must follow each other in the list: `previous` carries the last node
    // across segments, so a shared vertex is made once.
    for (const Segment* g : each<Segment>(boundary.boundarySegments)) {
        if (g->nodes[0] == nullptr || g->nodes[1] == nullptr) continue;
        if (loopStart == nullptr) {
            loopStart = g->nodes[0];
            firstMade = previous = makeAt(g, 0.0, kFixed);
        }
        const double length = g->length();
        // Example: length 10 and spacing 3 give trunc(3.33)+1 = 4 pieces of 2.5, never longer than
        // the spacing; nodes stand at t = 1/4, 2/4, 3/4 and 1.
        const auto steps = static_cast<std::int64_t>(std::trunc(length / spacing)) + 1;
        Segment* lastMade = nullptr;
        for (std::int64_t i = 1; i <= steps; ++i) {
            Node* n = makeAt(g, static_cast<double>(i) / static_cast<double>(steps), kSliding);
            lastMade =
                physics.makeBoundarySegment(mesh.newBoundarySegments.count() + 1, previous, n, g);
            mesh.newBoundarySegments.append(lastMade);
            previous = n;
        }
        previous->status = kFixed;  // the segment's second vertex
        // When the loop closes, the node at t = 1 is unlinked and deleted and the last segment
        // ends at N0 instead; loopStart is reset so the next segment opens a new loop with a new
        // fixed node.
        if (g->nodes[1] == loopStart) {
            // Back at the loop's start: its last node would duplicate N0.
            mesh.newNodes.unlink(previous);
            delete previous;
            lastMade->nodes[1] = firstMade;
            loopStart = nullptr;
        }
    }
    return mesh.newBoundarySegments.count();
}

std::int32_t fillNodes(Tin& mesh, double s, double angle, double x1, double y1, double x2,
                       double y2, Tin& region, Tin& bed, Tin& domain, RandomSource& random) {
    if (angle < 0 || angle > 90) return 0;
    // Converts degrees to radians, since atan(1) is a quarter of pi.
    const double a = std::atan(1.0) * angle / 45.0;
    const double c = std::cos(a), n = std::sin(a);
    const double w = x2 - x1, h = y2 - y1;
    const double along = w * c + h * n;   // U, along the rows
    const double across = w * n + h * c;  // V, across them
    const double ox = x1 + w * (1.0 - c * c), oy = y1 - w * c * n;
    // Example: angle 0, a 10 by 10 box, s = 1 gives 11 columns and 13 rows, and pitches p = 10/11
    // and q = 10/13.
    const double columns = std::trunc(along / s + 1.5);
    const double rows = std::trunc(across / (std::sqrt(3.0) * s * 0.5) + 1.5);
    if (!std::isfinite(columns) || !std::isfinite(rows) || columns < 1 || rows < 1 ||
        (columns - 1) * (rows - 1) > kMostFillCandidates) {
        return 0;  // a spacing of 0 makes both counts infinite
    }
    const auto k = static_cast<std::int64_t>(columns), m = static_cast<std::int64_t>(rows);
    const double p = along / static_cast<double>(k), q = across / static_cast<double>(m);
    std::int32_t number = mesh.nextNodeNumber();
    std::int32_t kept = 0;
    // Indices start at 1 and stop before m and k, so no candidate lies on the rectangle's edge
    // rows or columns; even rows move back by half a pitch to make the triangles.
    for (std::int64_t i = 1; i < m; ++i) {
        const double shift = i % 2 == 1 ? 0.0 : -p / 2.0;
        for (std::int64_t j = 1; j < k; ++j) {
            const double u = static_cast<double>(j) * p + shift;
            const double v = static_cast<double>(i) * q;
            // Each coordinate's jitter is a multiple of 0.00001 in [0, 0.005).
            const double r1 = static_cast<double>(random.draw() % 500) / 100000.0;
            const double r2 = static_cast<double>(random.draw() % 500) / 100000.0;
            Node* node = mesh.physics->makeNode(number, ox + u * c - v * n + r1,
                                                oy + u * n + v * c + r2, 100.0);
            if (keepWhereInside(mesh, node, bed, {&region, &domain})) {
                ++kept;
                ++number;
            }
        }
    }
    return kept;
}

std::int32_t fillRadial(Tin& mesh, double xc, double yc, double rmin, int lines, double startAngle,
                        Tin& domain, Tin& bed) {
    if (lines < 1 || !(rmin > 0) || !std::isfinite(xc) || !std::isfinite(yc) ||
        !std::isfinite(rmin) || !std::isfinite(startAngle)) {
        return -1;
    }
    const double turn = 8.0 * std::atan(1.0);
    const double step = turn / lines;
    const double phase = startAngle * turn / 360.0;
    // Example: 8 lines give a step of pi/4 and growth of about 1.742; with reach 100 and rmin 1
    // that is 9 rings, 72 candidates.
    const double growth = std::exp(step / std::sqrt(2.0));
    const std::array<double, 4> box = bed.computeBounds(0.01);
    // The reach is the distance from the centre to the farthest corner of the bed's box, so the
    // last ring covers the whole bed.
    const double dx = std::max(std::fabs(xc - box[0]), std::fabs(xc - box[2]));
    const double dy = std::max(std::fabs(yc - box[1]), std::fabs(yc - box[3]));
    const double reach = std::sqrt(dx * dx + dy * dy);
    const double rings = reach > rmin ? std::ceil(std::log(reach / rmin) / std::log(growth)) : 0.0;
    if (!std::isfinite(rings) || rings * lines > static_cast<double>(kMostRadialNodes)) return -1;

    std::int32_t number = mesh.nextNodeNumber();
    std::int32_t kept = 0;
    // Ends once a radius reaches `reach`; the ring count was bounded above, so the loop cannot run
    // past kMostRadialNodes candidates.
    for (int i = 0;; ++i) {
        const double r = rmin * std::pow(growth, i);
        if (!(r < reach)) break;
        for (int j = 0; j < lines; ++j) {
            // Odd rings are turned by half a step, so the nodes of neighbouring rings alternate.
            const double phi = (j + 0.5 * (i % 2)) * step + phase + 0.001;
            Node* node = mesh.physics->makeNode(number, xc + r * std::cos(phi),
                                                yc + r * std::sin(phi), 100.0);
            if (keepWhereInside(mesh, node, bed, {&domain})) {
                ++kept;
                ++number;
            }
        }
    }
    return kept;
}

namespace {

template <class Select>
std::int32_t refineWhere(Tin& mesh, Tin& region, Tin& bed, Select select) {
    std::int32_t number = mesh.nextNodeNumber();
    std::int32_t kept = 0;
    // New nodes go to newNodes, so the triangles being walked do not change during the loop.
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive() || !select(*t)) continue;
        Node* node = mesh.physics->makeNode(number, 0.0, 0.0, 100.0);
        t->interpolateCentroid(node);
        if (keepWhereInside(mesh, node, bed, {&region})) {
            ++kept;
            ++number;
        }
    }
    return kept;
}

}  // namespace

std::int32_t refineRegion(Tin& mesh, Tin& region, Tin& bed) {
    return refineWhere(mesh, region, bed, [](const Triangle&) { return true; });
}

std::int32_t refineLargeDifference(Tin& mesh, Tin& region, Tin& bed, double threshold) {
    return refineWhere(mesh, region, bed, [&](const Triangle& t) {
        // The sign of the difference is ignored: a centroid either above or below the bed by more
        // than `threshold` qualifies.
        return std::fabs(centroidDifference(t, bed)) > threshold;
    });
}

Segment* boundarySegmentNear(Tin& mesh, double x, double y) {
    const Node probe(0, x, y, 0.0);
    Segment* nearest = nullptr;
    // Only midpoints closer than 9.9 can win; on a tie the earlier segment stays, since the test
    // is strict.
    double best = 9.9;
    for (Segment* s : each<Segment>(mesh.boundarySegments)) {
        if (s->nodes[0] == nullptr || s->nodes[1] == nullptr) continue;
        const double d = s->distanceFromMidpoint(&probe);
        if (d < best) {
            best = d;
            nearest = s;
        }
    }
    return nearest;
}

Node* bisectBoundarySegment(Tin& mesh, Segment* segment, double t) {
    // The clamp keeps the new node at least a hundredth of the segment from either end.
    t = std::clamp(t, 0.01, 0.99);
    Node* node = mesh.physics->makeNode(mesh.nextNodeNumber(), 100.0, 100.0, 100.0);
    node->onBoundary = 1;
    node->status = kFixed;
    mesh.nodes.append(node);
    // The node is placed and the second piece built from the segment's old second end before that
    // end is moved to the node.
    segment->interpolateAlong(t, node);
    Segment* second = mesh.physics->makeBoundarySegment(mesh.boundarySegments.count() + 1, node,
                                                        segment->nodes[1], segment);
    segment->nodes[1] = node;
    // Putting the second piece right after the first keeps each loop's segments in order along the
    // list.
    mesh.boundarySegments.setCurrent(segment);
    mesh.boundarySegments.insertAfterCurrent(second);
    return node;
}

void fixBreaklineEnds(Tin& mesh) {
    std::unordered_map<const Node*, int> uses;
    for (const Segment* s : each<Segment>(mesh.breaklines))
        for (const Node* end : s->nodes) ++uses[end];
    for (const Segment* s : each<Segment>(mesh.breaklines))
        for (Node* end : s->nodes)
            if (end != nullptr && end->status == kSliding && uses[end] < 2) end->status = kFixed;
}

std::int32_t deleteNodesInRegion(Tin& mesh, Tin& region) {
    std::int32_t deleted = 0;
    for (ItemList* list : {&mesh.nodes, &mesh.newNodes})
        for (Node* n : each<Node>(*list))
            if (region.locate(n) != nullptr) deleted += mesh.markDeleted(n) == 1;
    return deleted;
}

}  // namespace vorn
