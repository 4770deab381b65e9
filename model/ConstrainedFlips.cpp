#include "model/ConstrainedFlips.h"

#include <cstdint>
#include <deque>

#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

bool isTriangle(const Element* e) { return e != nullptr && e->nodeCount() == 3; }

int orientSign(const Node* a, const Node* b, const Node* c) {
    const double o = orient2d(a->workX, a->workY, b->workX, b->workY, c->workX, c->workY);
    return (o > 0) - (o < 0);
}

// Walks around one node never take more steps than there are triangles.
std::size_t walkLimit(const Tin& tin) {
    return static_cast<std::size_t>(tin.triangles.count()) + 3;
}

// The triangle whose counter-clockwise side runs from p to q: `hint` when it
// still has that side, else the one found by turning around p.
Triangle* withSide(Node* p, Node* q, Triangle* hint, std::vector<Triangle*>& scratch,
                   std::size_t limit) {
    if (hint != nullptr) {
        const int k = hint->indexOfNode(p);
        if (k >= 0 && hint->nodes[(k + 1) % 3] == q) return hint;
    }
    return triangleWithSide(p, q, hint, scratch, limit);
}

}  // namespace

SideFlip flipToSide(Tin& tin, Node* a, Node* b, const KeptSides* kept,
                    std::vector<Triangle*>& scratch, std::vector<SideRef>* changed) {
    const std::size_t limit = walkLimit(tin);
    const Wedge wedge = findWedge(a, b, scratch, limit);
    switch (wedge.kind) {
        case Wedge::side:
            return {SideFlip::side, nullptr};
        case Wedge::throughNode:
            return {SideFlip::throughNode, wedge.node};
        case Wedge::none:
            return {};
        case Wedge::crossing:
            break;
    }
    auto isKept = [kept](const Node* p, const Node* q) {
        return kept != nullptr && kept->contains(p, q);
    };

    // The sides the segment crosses, from a to b. Each is held as (right end,
    // left end) with the triangle that has it counter-clockwise from right to left.
    std::deque<SideRef> crossed;
    Triangle* t = wedge.triangle;
    Node* right = t->nodes[(wedge.corner + 1) % 3];
    Node* left = t->nodes[(wedge.corner + 2) % 3];
    Element* across = t->neighbours[wedge.corner];
    if (isKept(right, left)) return {};
    crossed.push_back({right, left, t});
    for (std::size_t step = 0;; ++step) {
        // A boundary segment or the hull in the way: the segments cross.
        if (!isTriangle(across) || step > limit) return {};
        auto* u = static_cast<Triangle*>(across);
        const int j = u->indexOfNeighbour(t);
        if (j < 0) return {};
        Node* d = u->nodes[j];
        if (d == b) break;
        const int side = orientSign(a, b, d);
        if (side == 0) return {SideFlip::throughNode, d};
        // u is (d, left, right) counter-clockwise; the segment leaves it by
        // (right, d), opposite `left`, or by (d, left), opposite `right`.
        if (side > 0) {
            left = d;
            across = u->neighbours[(j + 1) % 3];
        } else {
            right = d;
            across = u->neighbours[(j + 2) % 3];
        }
        if (isKept(right, left)) return {};
        crossed.push_back({right, left, u});
        t = u;
    }

    // With no node on the segment some crossed side can always be flipped, so
    // this ends; the budget only guards against a damaged triangulation.
    const auto k = static_cast<std::int64_t>(crossed.size());
    std::int64_t budget = 64 + 8 * k * k;
    while (!crossed.empty()) {
        if (--budget < 0) return {};
        const SideRef c = crossed.front();
        crossed.pop_front();
        Node* p = c.p;
        Node* q = c.q;
        Triangle* pq = withSide(p, q, c.hint, scratch, limit);
        if (pq == nullptr) return {};
        const int apex = (pq->indexOfNode(p) + 2) % 3;
        Node* x = pq->nodes[apex];
        if (!isTriangle(pq->neighbours[apex])) return {};
        auto* qp = static_cast<Triangle*>(pq->neighbours[apex]);
        Node* y = qp->nodes[qp->indexOfNeighbour(pq)];
        if (orientSign(x, y, p) * orientSign(x, y, q) >= 0) {
            crossed.push_back({p, q, pq});  // not convex yet
            continue;
        }
        tin.flip(pq, qp);  // pq is now (x, y, q) and qp is (x, p, y)
        if (crossStrictly(x, y, a, b)) crossed.push_back({x, y, pq});
        if (changed != nullptr) {
            changed->insert(changed->end(),
                            {{x, y, pq}, {y, q, pq}, {q, x, pq}, {x, p, qp}, {p, y, qp}});
        }
    }
    const bool made = triangleWithSide(a, b, nullptr, scratch, limit) != nullptr ||
                      triangleWithSide(b, a, nullptr, scratch, limit) != nullptr;
    return {made ? SideFlip::side : SideFlip::blocked, nullptr};
}

void restoreDelaunay(Tin& tin, std::vector<SideRef>& pending, const KeptSides& kept,
                     std::vector<Triangle*>& scratch) {
    const std::size_t limit = walkLimit(tin);
    while (!pending.empty()) {
        const SideRef s = pending.back();
        pending.pop_back();
        if (kept.contains(s.p, s.q)) continue;
        Node* p = s.p;
        Node* q = s.q;
        Triangle* t = withSide(p, q, s.hint, scratch, limit);
        if (t == nullptr) {
            std::swap(p, q);
            t = withSide(p, q, s.hint, scratch, limit);
        }
        if (t == nullptr) continue;  // flipped away since it was recorded
        const int apex = (t->indexOfNode(p) + 2) % 3;
        Node* x = t->nodes[apex];
        if (!isTriangle(t->neighbours[apex])) continue;
        auto* u = static_cast<Triangle*>(t->neighbours[apex]);
        Node* d = u->nodes[u->indexOfNeighbour(t)];
        // d strictly inside the circle also makes the quadrilateral strictly
        // convex, so the flip turns no triangle over.
        if (!(t->incircle(d) > 0)) continue;
        tin.flip(t, u);  // t is now (x, d, q) and u is (x, p, d)
        pending.insert(pending.end(), {{p, d, u}, {d, q, t}, {q, x, t}, {x, p, u}});
    }
}

}  // namespace vorn
