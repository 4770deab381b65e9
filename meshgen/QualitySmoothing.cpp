#include "meshgen/QualitySmoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ConstrainedFlips.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Queries.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Passes over the nodes; after the first, only nodes next to one that moved.
constexpr int kPasses = 4;
// Halvings of the step in the compass search about a node's best position.
constexpr int kCompassSteps = 4;
// A node moves only when its ring's summed quality gains at least this much:
// smaller gains hardly lift the mean, yet keep every pass moving every node.
constexpr double kLeastGain = 1e-3;
// A ring whose worst inside triangle is this good (an equilateral one has
// 0.866) has too little to gain to be worth weighing.
constexpr double kGoodRing = 0.8;

// The triangles round n, crossing linked boundary segments, from its hint
// triangle; false when the ring is open (n on the hull) or implausibly long.
bool closedRing(Node* n, std::vector<Triangle*>& ring) {
    ring.clear();
    auto* start = n->hintElement;
    if (start == nullptr || !start->isTriangle()) return false;
    auto* first = static_cast<Triangle*>(start);
    Triangle* t = first;
    for (int step = 0; step < 64; ++step) {
        const int k = t->indexOfNode(n);
        if (k < 0) return false;
        ring.push_back(t);
        t = acrossFrom(t, t->neighbours[(k + 2) % 3]);
        if (t == nullptr) return false;
        if (t == first) return ring.size() >= 3;
    }
    return false;
}

// The quality index, nought for a triangle too flat for it to be computed.
double soundQI(const Triangle& t) {
    const double q = t.qualityIndex();
    return q > 0 ? q : 0.0;
}

// A node that may move: floating off the segments, or sliding between the
// two ends of `span` on one boundary loop or breakline.
struct Mover {
    Node* node;
    const Node* span[2];
    bool sliding;
};

class Smoother {
public:
    Smoother(Tin& mesh, double minimumQI, double maxArea)
        : mesh_(mesh), minimumQI_(minimumQI), maxArea_(maxArea) {}

    // Moves the nodes; returns those that moved, each once.
    std::vector<Node*> run();

private:
    void findMovers();
    bool smoothNode(Node* n, const std::vector<Triangle*>& ring, const Node* const* span);
    // A margin over the minimum keeps a moved triangle from reading just
    // below it when its quality is computed another way.
    double floorFor(double worst) const { return std::min(minimumQI_ + 1e-6, worst); }

    Tin& mesh_;
    const double minimumQI_;
    const double maxArea_;
    std::vector<Mover> movers_;
    std::unordered_map<const Node*, std::size_t> moverOf_;
    // The far side of each triangle round the node being moved.
    struct Spoke {
        double px, py, qx, qy, pq2;
        bool inside;
    };
    std::vector<Spoke> spokes_;
};

void Smoother::findMovers() {
    // The other ends of the segments at each node, and which lists they are in.
    struct Ends {
        std::vector<const Node*> others;
        int lists = 0;
    };
    std::unordered_map<const Node*, Ends> ends;
    int bit = 1;
    for (ItemList* list : {&mesh_.boundarySegments, &mesh_.breaklines}) {
        for (Segment* s : each<Segment>(*list))
            for (int i = 0; i < 2; ++i) {
                Ends& e = ends[s->nodes[i]];
                e.others.push_back(s->nodes[1 - i]);
                e.lists |= bit;
            }
        bit = 2;
    }
    // In list order, so that neighbouring nodes tend to come one after another.
    for (Node* n : each<Node>(mesh_.nodes)) {
        if (n->status == kDeleted || n->status == kFixed) continue;
        const auto e = ends.find(n);
        if (e == ends.end()) {
            if (n->onBoundary == 0) movers_.push_back({n, {nullptr, nullptr}, false});
            continue;
        }
        // A sliding node inside one boundary loop or one breakline moves
        // along the line between its neighbours on it.
        const Ends& at = e->second;
        if (n->status == kSliding && at.others.size() == 2 && (at.lists == 1 || at.lists == 2))
            movers_.push_back({n, {at.others[0], at.others[1]}, true});
    }
    moverOf_.reserve(movers_.size());
    for (std::size_t i = 0; i < movers_.size(); ++i) moverOf_[movers_[i].node] = i;
}

std::vector<Node*> Smoother::run() {
    findMovers();
    KeptSides kept;
    for (Segment* s : each<Segment>(mesh_.breaklines)) kept.insert(s->nodes[0], s->nodes[1]);
    std::vector<Triangle*> ring, scratch;
    std::vector<SideRef> pending;
    std::vector<std::size_t> visit(movers_.size()), next;
    for (std::size_t i = 0; i < visit.size(); ++i) visit[i] = i;
    // The pass a mover was last queued for, so that it is queued once.
    std::vector<int> queuedFor(movers_.size(), 0);
    std::vector<bool> moved(movers_.size(), false);
    for (int pass = 1; pass <= kPasses && !visit.empty(); ++pass) {
        next.clear();
        for (std::size_t i : visit) {
            const Mover& m = movers_[i];
            if (!closedRing(m.node, ring)) continue;
            if (!m.sliding && std::any_of(ring.begin(), ring.end(),
                                          [](const Triangle* t) { return !t->isActive(); }))
                continue;
            if (!smoothNode(m.node, ring, m.sliding ? m.span : nullptr)) continue;
            moved[i] = true;
            // The sides at the node and those facing it may have left the
            // Delaunay property; each triangle brings its far side and one
            // at the node, so each side comes once.
            for (Triangle* t : ring) {
                const int k = t->indexOfNode(m.node);
                Node* p = t->nodes[(k + 1) % 3];
                pending.push_back({p, t->nodes[(k + 2) % 3], t});
                pending.push_back({m.node, p, t});
            }
            restoreDelaunay(mesh_, pending, kept, scratch);
            // Its neighbours, and the node itself, have new positions to weigh.
            for (const Triangle* t : ring)
                for (const Node* corner : t->nodes) {
                    const auto found = moverOf_.find(corner);
                    if (found == moverOf_.end() || queuedFor[found->second] == pass + 1) continue;
                    queuedFor[found->second] = pass + 1;
                    next.push_back(found->second);
                }
        }
        std::sort(next.begin(), next.end());
        std::swap(visit, next);
    }
    std::vector<Node*> result;
    for (std::size_t i = 0; i < movers_.size(); ++i)
        if (moved[i]) result.push_back(movers_[i].node);
    return result;
}

// Tries a node at the centroid of its ring, at the mean of the points that
// would make each of its inside triangles equilateral, and halfway to each; a
// node sliding between `span` ends tries their projections onto that line
// instead, kept to its middle half. Takes the one with the best mean quality
// whose worst inside triangle stays above the floor, when that mean beats the
// present one, after a short compass search about it. Every triangle of the
// ring, inside or not, must keep its sense.
bool Smoother::smoothNode(Node* n, const std::vector<Triangle*>& ring, const Node* const* span) {
    // The far side of each triangle of the ring, copied so that weighing a
    // position touches neither the nodes nor the triangles.
    spokes_.clear();
    double sx = 0, sy = 0, ix = 0, iy = 0, worst = 1, sum = 0, largest = maxArea_;
    double count = 0, largestArea = 0;
    for (Triangle* t : ring) {
        const int k = t->indexOfNode(n);
        const Node* p = t->nodes[(k + 1) % 3];
        const Node* q = t->nodes[(k + 2) % 3];
        const double pqx = q->x - p->x, pqy = q->y - p->y;
        spokes_.push_back({p->x, p->y, q->x, q->y, pqx * pqx + pqy * pqy, t->isActive()});
        if (!t->isActive()) continue;
        sx += p->x + q->x;
        sy += p->y + q->y;
        // The apex of the equilateral triangle on p-q, on n's side.
        const double h = std::sqrt(3.0) / 2;
        ix += (p->x + q->x) / 2 - h * pqy;
        iy += (p->y + q->y) / 2 + h * pqx;
        const double qi = soundQI(*t);
        const double area = std::fabs(t->computeArea());
        largest = std::max(largest, area);
        largestArea = std::max(largestArea, area);
        worst = std::min(worst, qi);
        sum += qi;
        ++count;
    }
    if (count == 0 || worst >= kGoodRing) return false;
    const double x0 = n->x, y0 = n->y, floor = floorFor(worst);
    const double cx = sx / (2 * count), cy = sy / (2 * count), ex = ix / count, ey = iy / count;
    const std::pair<double, double> candidates[] = {
        {ex, ey}, {cx, cy}, {(x0 + ex) / 2, (y0 + ey) / 2}, {(x0 + cx) / 2, (y0 + cy) / 2}};
    // Where n may go: onto its span's middle half when it slides.
    double dx = 0, dy = 0, length2 = 0;
    if (span != nullptr) {
        dx = span[1]->x - span[0]->x;
        dy = span[1]->y - span[0]->y;
        length2 = dx * dx + dy * dy;
        if (!(length2 > 0)) return false;
    }
    const auto admit = [&](double& x, double& y) {
        if (span == nullptr) return;
        const Node& a = *span[0];
        const double k = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.25, 0.75);
        x = a.x + k * dx;
        y = a.y + k * dy;
    };
    // The summed quality of the ring with n at (x, y); -1 when refused. The
    // quality index is 4/3 sin A sin B sin C = 4/3 (2 area)^3 / (a b c)^2.
    const bool areaBound = maxArea_ > 0;
    const auto weigh = [&](double x, double y) {
        double newWorst = 1, newSum = 0;
        for (const Spoke& s : spokes_) {
            const double twiceArea = orient2d(x, y, s.px, s.py, s.qx, s.qy);
            if (twiceArea <= 0) return -1.0;
            if (!s.inside) continue;
            if (areaBound && twiceArea / 2 > largest) return -1.0;
            const double np2 = (s.px - x) * (s.px - x) + (s.py - y) * (s.py - y);
            const double nq2 = (s.qx - x) * (s.qx - x) + (s.qy - y) * (s.qy - y);
            const double qi = 4.0 / 3.0 * twiceArea * twiceArea * twiceArea / (s.pq2 * np2 * nq2);
            newWorst = std::min(newWorst, qi);
            newSum += qi;
        }
        return newWorst < floor ? -1.0 : newSum;
    };
    double bestSum = sum + kLeastGain, bestX = x0, bestY = y0;
    const auto tryAt = [&](double x, double y) {
        admit(x, y);
        const double weighed = weigh(x, y);
        if (weighed > bestSum) bestSum = weighed, bestX = x, bestY = y;
    };
    for (auto [x, y] : candidates) tryAt(x, y);
    // Then a few steps of a compass search about the best of them: both ways
    // along the line for a sliding node, the four ways of the axes otherwise.
    double step = 0.05 * std::sqrt(largestArea);
    const double length = std::sqrt(length2);
    for (int i = 0; i < kCompassSteps; ++i, step /= 2) {
        const double x = bestX, y = bestY;
        if (span != nullptr) {
            const double ux = step * dx / length, uy = step * dy / length;
            tryAt(x + ux, y + uy);
            tryAt(x - ux, y - uy);
            continue;
        }
        for (const auto& [ux, uy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
            tryAt(x + step * ux, y + step * uy);
    }
    if (bestX == x0 && bestY == y0) return false;
    n->setPosition(bestX, bestY, 100.0);
    for (Triangle* t : ring) t->computeArea();
    return true;
}

}  // namespace

void giveBedValues(Tin& bed, std::vector<Node*>& nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    for (Node* n : nodes)
        if (const Triangle* t = bed.locate(n->x, n->y)) takeValuesAt(*t, n->x, n->y, *n);
}

std::int32_t smoothForQuality(Tin& mesh, Tin& bed, double minimumQI, double maxArea) {
    Smoother smoother(mesh, minimumQI, maxArea);
    std::vector<Node*> moved = smoother.run();
    giveBedValues(bed, moved);
    return static_cast<std::int32_t>(moved.size());
}

}  // namespace vorn
