#include "meshgen/QualityRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "meshgen/MeshQuality.h"
#include "model/ConstrainedFlips.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/Predicates.h"
#include "model/Queries.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// A segment the refinement may bisect, with the list it belongs to.
struct Constraint {
    Segment* segment;
    ItemList* list;
};

// True when p lies strictly inside the circle on a-b as diameter.
bool inDiametralCircle(const Node& a, const Node& b, double px, double py) {
    return (a.x - px) * (b.x - px) + (a.y - py) * (b.y - py) < 0;
}

struct PairHash {
    std::size_t operator()(const std::pair<const Node*, const Node*>& p) const {
        return std::hash<const Node*>()(p.first) * 31u ^ std::hash<const Node*>()(p.second);
    }
};

// The breaklines by their end nodes, in either order.
class BreaklineSides {
public:
    explicit BreaklineSides(ItemList& breaklines) {
        for (Segment* s : each<Segment>(breaklines)) {
            sides_[key(s->nodes[0], s->nodes[1])] = s;
        }
    }
    bool empty() const { return sides_.empty(); }
    Segment* find(const Node* a, const Node* b) const {
        const auto it = sides_.find(key(a, b));
        return it == sides_.end() ? nullptr : it->second;
    }

private:
    static std::pair<const Node*, const Node*> key(const Node* a, const Node* b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }
    std::unordered_map<std::pair<const Node*, const Node*>, Segment*, PairHash> sides_;
};

// A uniform grid over the diametral circles of the segments, so that a
// circumcentre is tested against the few segments near it.
class DiametralGrid {
public:
    explicit DiametralGrid(const std::vector<Constraint>& constraints) : constraints_(constraints) {
        if (constraints.empty()) return;
        double xmin = std::numeric_limits<double>::max(), ymin = xmin;
        double xmax = -xmin, ymax = -xmin, total = 0;
        for (const Constraint& c : constraints) {
            const Node& a = *c.segment->nodes[0];
            const Node& b = *c.segment->nodes[1];
            xmin = std::min({xmin, a.x, b.x});
            ymin = std::min({ymin, a.y, b.y});
            xmax = std::max({xmax, a.x, b.x});
            ymax = std::max({ymax, a.y, b.y});
            total += std::hypot(b.x - a.x, b.y - a.y);
        }
        cell_ = std::max(total / static_cast<double>(constraints.size()), 1e-9);
        x0_ = xmin - cell_;
        y0_ = ymin - cell_;
        columns_ = static_cast<std::int64_t>((xmax - x0_) / cell_) + 2;
        rows_ = static_cast<std::int64_t>((ymax - y0_) / cell_) + 2;
        // Very long thin domains would otherwise make a grid mostly empty cells.
        while (columns_ * rows_ > 4 * static_cast<std::int64_t>(constraints.size()) + 64) {
            cell_ *= 2;
            columns_ = static_cast<std::int64_t>((xmax - x0_) / cell_) + 2;
            rows_ = static_cast<std::int64_t>((ymax - y0_) / cell_) + 2;
        }
        cells_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (std::size_t i = 0; i < constraints.size(); ++i) {
            const Node& a = *constraints[i].segment->nodes[0];
            const Node& b = *constraints[i].segment->nodes[1];
            const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
            const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
            for (std::int64_t row = rowOf(cy - r); row <= rowOf(cy + r); ++row)
                for (std::int64_t column = columnOf(cx - r); column <= columnOf(cx + r); ++column)
                    cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(i);
        }
    }

    // A segment whose diametral circle strictly holds (x, y), or null.
    const Constraint* encroached(double x, double y) const {
        if (cells_.empty()) return nullptr;
        const std::int64_t row = rowOf(y), column = columnOf(x);
        for (std::size_t i : cells_[static_cast<std::size_t>(row * columns_ + column)]) {
            const Segment& s = *constraints_[i].segment;
            if (inDiametralCircle(*s.nodes[0], *s.nodes[1], x, y)) return &constraints_[i];
        }
        return nullptr;
    }

private:
    std::int64_t columnOf(double x) const {
        return std::clamp(static_cast<std::int64_t>(std::floor((x - x0_) / cell_)), std::int64_t{0},
                          columns_ - 1);
    }
    std::int64_t rowOf(double y) const {
        return std::clamp(static_cast<std::int64_t>(std::floor((y - y0_) / cell_)), std::int64_t{0},
                          rows_ - 1);
    }

    const std::vector<Constraint>& constraints_;
    double cell_ = 1, x0_ = 0, y0_ = 0;
    std::int64_t columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::size_t>> cells_;
};

// Halvings of the step in the compass search about a node's best position.
constexpr int kCompassSteps = 4;
// A node moves only when its ring's summed quality gains at least this much:
// smaller gains hardly lift the mean, yet keep every pass moving every node.
constexpr double kLeastGain = 1e-3;
constexpr double kGoodRing = 0.9;

// The best quality index any triangle with an angle `theta` can have: that of
// the isosceles one.
double bestQIWithAngle(double theta) {
    const double half = std::cos(theta / 2);
    return 4.0 / 3.0 * std::sin(theta) * half * half;
}

// The triangles round n, crossing linked boundary segments, from its hint
// triangle; false when the ring is open (n on the hull) or implausibly long.
bool closedRing(Node* n, std::vector<Triangle*>& ring) {
    ring.clear();
    auto* start = n->hintElement;
    if (start == nullptr) return false;
    Triangle* t = start;
    for (int step = 0; step < 64; ++step) {
        const int k = t->indexOfNode(n);
        if (k < 0) return false;
        ring.push_back(t);
        t = acrossFrom(t, t->neighbours[(k + 2) % 3]);
        if (t == nullptr) return false;
        if (t == start) return ring.size() >= 3;
    }
    return false;
}

// The quality index, nought for a triangle too flat for it to be computed.
double soundQI(const Triangle& t) {
    const double q = t.qualityIndex();
    return q > 0 ? q : 0.0;
}

double angleAt(const Node& p, const Node& a, const Node& b) {
    const double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

class Refinement {
public:
    Refinement(Tin& mesh, Tin& bed, const QualityRefinementSettings& settings)
        : mesh_(mesh), bed_(bed), settings_(settings) {}

    QualityRefinementReport run(const ProgressCallback& progress);

private:
    // The segment across side i of `t` (opposite corner i): a boundary segment
    // linked as neighbour or a breakline between the two corners; null for a
    // free side.
    Constraint constraintAcross(const Triangle& t, int i) const {
        Element* across = t.neighbours[i];
        if (across != nullptr && !across->isTriangle())
            return {static_cast<Segment*>(across), &mesh_.boundarySegments};
        if (breaklines_->empty()) return {nullptr, &mesh_.breaklines};
        Segment* s = breaklines_->find(t.nodes[(i + 1) % 3], t.nodes[(i + 2) % 3]);
        return {s, &mesh_.breaklines};
    }
    bool needsWork(const Triangle& t) const {
        return t.qualityIndex() < settings_.minimumQI ||
               (settings_.maxArea > 0 && std::fabs(t.area) > settings_.maxArea);
    }
    // A triangle whose sharpest corner lies between two segments at an angle
    // that keeps it below the minimum whatever the other corners do.
    bool atSharpCorner(const Triangle& t) const {
        for (int i = 0; i < 3; ++i) {
            const Node& p = *t.nodes[i];
            const double theta = angleAt(p, *t.nodes[(i + 1) % 3], *t.nodes[(i + 2) % 3]);
            if (theta >= std::numbers::pi / 3 || bestQIWithAngle(theta) >= settings_.minimumQI)
                continue;
            if (constraintAcross(t, (i + 1) % 3).segment != nullptr &&
                constraintAcross(t, (i + 2) % 3).segment != nullptr)
                return true;
        }
        return false;
    }
    // Marks a segment for bisection this round; false when it may not be split.
    // Only segments at a sharp corner stop at the floor: elsewhere bisection
    // ends by itself once the segments are as short as the domain is narrow.
    bool markSplit(const Constraint& c) {
        const bool atSharp = sharpNodes_.count(c.segment->nodes[0]) != 0 ||
                             sharpNodes_.count(c.segment->nodes[1]) != 0;
        const double least = atSharp ? shortestSplit_ : shortestSplit_ / 256;
        if (!settings_.splitSegments || c.segment->length() < least) return false;
        if (marked_.insert(c.segment).second) splits_.push_back(c);
        return true;
    }
    void giveBedValues(Node& node) {
        if (const Triangle* t = bed_.locate(node.x, node.y)) takeValuesAt(*t, node.x, node.y, node);
    }
    void findSharpNodes();
    // Rounds of new nodes until nothing needs work or a limit is reached.
    void refine(QualityRefinementReport& report, const ProgressCallback& progress);
    // Lifts the mean quality after the last round without taking any inside
    // triangle below the minimum (or below where it already was).
    void improve();
    bool smoothNode(Node* n, const std::vector<Triangle*>& ring, const Node* const* span);
    // A margin over the minimum keeps a moved triangle from reading just
    // below it when its quality is computed another way.
    double floorFor(double worst) const { return std::min(settings_.minimumQI + 1e-6, worst); }
    // One round of marking; false when nothing is left to do.
    bool collect();
    // Adds the round's nodes, into the triangulation where it can; true when
    // the mesh must be triangulated again instead.
    bool apply(QualityRefinementReport& report);

    Tin& mesh_;
    Tin& bed_;
    const QualityRefinementSettings& settings_;
    double shortestSplit_ = 0;
    // Nodes where two segments meet at less than 60 degrees, where bisection
    // could go on for ever.
    std::unordered_set<const Node*> sharpNodes_;
    std::int32_t nodeBudget_ = 0;
    std::unique_ptr<BreaklineSides> breaklines_;
    std::vector<Constraint> splits_;
    std::unordered_set<Segment*> marked_;
    // A new node's place, with a triangle that held it when it was chosen.
    struct Centre {
        double x, y;
        Triangle* near;
    };
    std::vector<Centre> centres_;
    // The far corners of the triangles round the node being moved.
    struct Spoke {
        double px, py, qx, qy, pq2;
        bool inside;
    };
    std::vector<Spoke> spokes_;
    // Values from the bed for nodes added or moved, west to east, so that each
    // walk through the bed starts near where the last one ended.
    void giveBedValues(std::vector<Node*>& nodes);
};

void Refinement::findSharpNodes() {
    // The directions of the segments leaving each node.
    std::unordered_map<const Node*, std::vector<std::pair<double, double>>> leaving;
    for (ItemList* list : {&mesh_.boundarySegments, &mesh_.breaklines})
        for (Segment* s : each<Segment>(*list)) {
            const Node& a = *s->nodes[0];
            const Node& b = *s->nodes[1];
            leaving[&a].emplace_back(b.x - a.x, b.y - a.y);
            leaving[&b].emplace_back(a.x - b.x, a.y - b.y);
        }
    for (const auto& [node, directions] : leaving)
        for (std::size_t i = 0; i < directions.size(); ++i)
            for (std::size_t j = i + 1; j < directions.size(); ++j) {
                const auto [ux, uy] = directions[i];
                const auto [vx, vy] = directions[j];
                if (std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) <
                    std::numbers::pi / 3)
                    sharpNodes_.insert(node);
            }
}

// Tries a node at the centroid of its ring, at the mean of the points that
// would make each of its inside triangles equilateral, and halfway to each; a
// node sliding between `span` ends tries their projections onto that line
// instead, kept to its middle half. Takes the one with the best mean quality
// whose worst inside triangle stays above the floor, when that mean beats the
// present one, after a short compass search about it. Every triangle of the
// ring, inside or not, must keep its sense.
bool Refinement::smoothNode(Node* n, const std::vector<Triangle*>& ring, const Node* const* span) {
    // The far side of each triangle of the ring, copied so that weighing a
    // position touches neither the nodes nor the triangles.
    spokes_.clear();
    double sx = 0, sy = 0, ix = 0, iy = 0, worst = 1, sum = 0, largest = settings_.maxArea;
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
        largest = std::max(largest, std::fabs(t->computeArea()));
        largestArea = std::max(largestArea, std::fabs(t->area));
        worst = std::min(worst, qi);
        sum += qi;
        ++count;
    }
    if (count == 0) return false;
    // A ring of nearly equilateral triangles has little to gain.
    if (worst >= kGoodRing) return false;
    const double x0 = n->x, y0 = n->y, floor = floorFor(worst);
    const double cx = sx / (2 * count), cy = sy / (2 * count), ex = ix / count, ey = iy / count;
    std::pair<double, double> candidates[] = {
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
    const bool areaBound = settings_.maxArea > 0;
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
    // Then a few steps of a compass search about the best of them.
    double step = 0.05 * std::sqrt(largestArea);
    for (int i = 0; i < kCompassSteps; ++i, step /= 2) {
        const double x = bestX, y = bestY;
        for (const auto& [ux, uy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
            tryAt(x + step * ux, y + step * uy);
    }
    if (bestX == x0 && bestY == y0) return false;
    n->setPosition(bestX, bestY, 100.0);
    for (Triangle* t : ring) t->computeArea();
    return true;
}

void Refinement::improve() {
    breaklines_ = std::make_unique<BreaklineSides>(mesh_.breaklines);
    // The other ends of the segments at each node, and whether any is a breakline.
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
    std::vector<Triangle*> ring, scratch;
    std::vector<SideRef> pending;
    KeptSides kept;
    for (Segment* s : each<Segment>(mesh_.breaklines)) kept.insert(s->nodes[0], s->nodes[1]);
    // Nodes that moved in the last pass: a node none of whose ring moved
    // would only weigh the same positions again.
    std::unordered_set<Node*> movedBefore;
    std::unordered_set<Node*> movedNow;
    std::vector<Node*> everMoved;
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::int32_t moved = 0;
        movedNow.clear();
        // In list order, so that the walks that find bed values stay short.
        for (Node* n : each<Node>(mesh_.nodes)) {
            if (n->status == kDeleted || n->status == kFixed) continue;
            const auto e = ends.find(n);
            const bool sliding = e != ends.end();
            if (sliding ? n->status != kSliding || e->second.others.size() != 2 ||
                              (e->second.lists != 1 && e->second.lists != 2)
                        : n->onBoundary != 0)
                continue;
            if (!closedRing(n, ring)) continue;
            if (!sliding && std::any_of(ring.begin(), ring.end(),
                                        [](const Triangle* t) { return !t->isActive(); }))
                continue;
            if (pass > 0 && std::none_of(ring.begin(), ring.end(), [&](const Triangle* t) {
                    return movedBefore.count(t->nodes[0]) != 0 ||
                           movedBefore.count(t->nodes[1]) != 0 ||
                           movedBefore.count(t->nodes[2]) != 0;
                }))
                continue;
            // A sliding node inside one boundary loop or one breakline moves
            // along the line between its neighbours on it.
            if (smoothNode(n, ring, sliding ? e->second.others.data() : nullptr)) {
                movedNow.insert(n);
                ++moved;
                // The sides round the node may have left the Delaunay property.
                for (Triangle* t : ring)
                    for (int i = 0; i < 3; ++i)
                        pending.push_back({t->nodes[(i + 1) % 3], t->nodes[(i + 2) % 3], t});
                restoreDelaunay(mesh_, pending, kept, scratch);
            }
        }
        everMoved.insert(everMoved.end(), movedNow.begin(), movedNow.end());
        if (moved == 0) break;
        std::swap(movedBefore, movedNow);
    }
    std::sort(everMoved.begin(), everMoved.end());
    everMoved.erase(std::unique(everMoved.begin(), everMoved.end()), everMoved.end());
    giveBedValues(everMoved);
}

void Refinement::giveBedValues(std::vector<Node*>& nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    for (Node* n : nodes) giveBedValues(*n);
}

bool Refinement::collect() {
    splits_.clear();
    marked_.clear();
    centres_.clear();
    breaklines_ = std::make_unique<BreaklineSides>(mesh_.breaklines);
    std::vector<Constraint> constraints;
    for (Segment* s : each<Segment>(mesh_.boundarySegments))
        constraints.push_back({s, &mesh_.boundarySegments});
    for (Segment* s : each<Segment>(mesh_.breaklines))
        constraints.push_back({s, &mesh_.breaklines});
    const DiametralGrid grid(constraints);

    // Segments with a corner of a triangle beside them in their diametral circle.
    std::vector<std::pair<double, Triangle*>> poor;
    for (Triangle* t : each<Triangle>(mesh_.triangles)) {
        if (!t->isActive()) continue;
        t->computeArea();
        for (int i = 0; i < 3; ++i) {
            const Constraint c = constraintAcross(*t, i);
            if (c.segment == nullptr) continue;
            const Node& apex = *t->nodes[i];
            if (inDiametralCircle(*c.segment->nodes[0], *c.segment->nodes[1], apex.x, apex.y))
                markSplit(c);
        }
        const double qi = t->qualityIndex();
        if ((qi < settings_.minimumQI ||
             (settings_.maxArea > 0 && std::fabs(t->area) > settings_.maxArea)) &&
            !atSharpCorner(*t))
            poor.emplace_back(qi, t);
    }
    std::sort(poor.begin(), poor.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    // Circumcentres, worst triangle first; one per neighbourhood per round, so
    // that two triangles sharing a circle do not put two nodes at one place.
    std::unordered_set<const Triangle*> claimed;
    for (const auto& [qi, t] : poor) {
        if (static_cast<std::int32_t>(centres_.size()) >= nodeBudget_) break;
        if (claimed.count(t) != 0) continue;
        const Node& a = *t->nodes[0];
        const double bx = t->nodes[1]->x - a.x, by = t->nodes[1]->y - a.y;
        const double cx = t->nodes[2]->x - a.x, cy = t->nodes[2]->y - a.y;
        const double d = 2 * (bx * cy - by * cx);
        if (d == 0) continue;
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double x = a.x + (cy * b2 - by * c2) / d;
        const double y = a.y + (bx * c2 - cx * b2) / d;
        if (const Constraint* c = grid.encroached(x, y)) {
            markSplit(*c);
            continue;
        }
        mesh_.triangles.setCurrent(t);
        const Triangle* at = mesh_.locate(x, y);
        if (at == nullptr || !at->isActive() || claimed.count(at) != 0) continue;
        claimed.insert(t);
        claimed.insert(at);
        for (const Element* e : t->neighbours)
            if (e != nullptr && e->isTriangle()) claimed.insert(static_cast<const Triangle*>(e));
        for (const Element* e : at->neighbours)
            if (e != nullptr && e->isTriangle()) claimed.insert(static_cast<const Triangle*>(e));
        centres_.push_back({x, y, const_cast<Triangle*>(at)});
    }
    return !centres_.empty() || !splits_.empty();
}

bool Refinement::apply(QualityRefinementReport& report) {
    KeptSides kept;
    for (Segment* s : each<Segment>(mesh_.breaklines)) kept.insert(s->nodes[0], s->nodes[1]);
    std::vector<Node*> added;
    // Segments first: a midpoint changes no circumcentre that is still to come.
    bool whole = false;
    for (const Constraint& c : splits_) {
        Node* node = mesh_.splitSegmentInPlace(c.segment, *c.list, 0.5, kept);
        if (node == nullptr) {
            // Not a side any more: the round ends with a new triangulation instead.
            node = mesh_.splitSegment(c.segment, *c.list, 0.5);
            whole = true;
        }
        added.push_back(node);
    }
    for (const Centre& c : centres_) {
        Node* node = mesh_.physics->makeNode(mesh_.nextNodeNumber(), c.x, c.y, 100.0);
        if (!whole && mesh_.placeNode(node, c.near, kept).kind != NodePlacement::placed) {
            // On a node or a segment already: nothing to add here.
            delete node;
            --mesh_.lastNodeNumber;
            continue;
        }
        mesh_.nodes.append(node);
        added.push_back(node);
    }
    report.nodesAdded += static_cast<std::int32_t>(added.size());
    report.segmentsSplit += static_cast<std::int32_t>(splits_.size());
    nodeBudget_ -= static_cast<std::int32_t>(added.size());
    giveBedValues(added);
    return whole;
}

void Refinement::refine(QualityRefinementReport& report, const ProgressCallback& progress) {
    while (report.rounds < settings_.maxRounds && nodeBudget_ > 0 && collect()) {
        const bool whole = apply(report);
        ++report.rounds;
        if (progress)
            progress("Refining to quality",
                     static_cast<double>(report.rounds) / settings_.maxRounds);
        if (!whole) continue;
        ++report.triangulations;
        mesh_.enforceBoundary();
        const bool boundaryKept = mesh_.nonConformingBoundary.empty();
        if (mesh_.enforceBreaklines() != 1 || !boundaryKept) {
            report.triangulationFailed = true;
            return;
        }
    }
}

QualityRefinementReport Refinement::run(const ProgressCallback& progress) {
    QualityRefinementReport report;
    double shortest = std::numeric_limits<double>::max();
    for (ItemList* list : {&mesh_.boundarySegments, &mesh_.breaklines})
        for (Segment* s : each<Segment>(*list)) shortest = std::min(shortest, s->length());
    if (settings_.maxArea > 0) shortest = std::min(shortest, std::sqrt(settings_.maxArea));
    shortestSplit_ = shortest / 4;
    findSharpNodes();
    nodeBudget_ =
        settings_.maxNewNodes > 0 ? settings_.maxNewNodes : 20 * mesh_.nodes.count() + 10000;

    refine(report, progress);
    if (!report.triangulationFailed) {
        // Moving nodes and flipping may leave a few triangles below the
        // minimum again; the refinement mends them.
        improve();
        refine(report, progress);
    }
    breaklines_ = std::make_unique<BreaklineSides>(mesh_.breaklines);
    report.hitLimit = !report.triangulationFailed &&
                      (report.rounds >= settings_.maxRounds || nodeBudget_ <= 0) && collect();
    mesh_.buildSides();

    double sum = 0;
    std::int32_t inside = 0;
    for (Triangle* t : each<Triangle>(mesh_.triangles)) {
        if (!t->isActive()) continue;
        t->computeArea();
        sum += t->qualityIndex();
        ++inside;
        if (!needsWork(*t)) continue;
        report.unmended.push_back(t);
        report.sharpCorners += atSharpCorner(*t);
    }
    report.minimumQI = minimumQI(mesh_).minimumQI;
    report.meanQI = inside > 0 ? sum / inside : 1.0;
    return report;
}

}  // namespace

QualityRefinementReport refineToQuality(Tin& mesh, Tin& bed,
                                        const QualityRefinementSettings& settings,
                                        const ProgressCallback& progress) {
    Refinement refinement(mesh, bed, settings);
    return refinement.run(progress);
}

}  // namespace vorn
