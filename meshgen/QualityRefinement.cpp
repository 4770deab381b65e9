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
#include "meshgen/QualitySmoothing.h"
#include "model/ConstrainedFlips.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/NodeRemoval.h"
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
    // A breakline split at a node: its two pieces replace it.
    void split(const Node* a, const Node* b, Segment* first, Segment* second) {
        sides_.erase(key(a, b));
        sides_[key(first->nodes[0], first->nodes[1])] = first;
        sides_[key(second->nodes[0], second->nodes[1])] = second;
    }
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

// A uniform grid over the diametral circles of the segments, so that a point
// is tested against the few segments near it. A segment split later keeps the
// cells of its whole circle, which hold both halves' circles; the second half
// is added.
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
        for (std::size_t i = 0; i < constraints.size(); ++i) add(i);
    }

    // Files constraint i under the cells its diametral circle meets.
    void add(std::size_t i) {
        if (cells_.empty()) return;
        const Node& a = *constraints_[i].segment->nodes[0];
        const Node& b = *constraints_[i].segment->nodes[1];
        const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
        const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
        for (std::int64_t row = rowOf(cy - r); row <= rowOf(cy + r); ++row)
            for (std::int64_t column = columnOf(cx - r); column <= columnOf(cx + r); ++column)
                cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(i);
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

// The best quality index any triangle with an angle `theta` can have: that of
// the isosceles one.
double bestQIWithAngle(double theta) {
    const double half = std::cos(theta / 2);
    return 4.0 / 3.0 * std::sin(theta) * half * half;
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
    void findSharpNodes();
    // Deletes the floating nodes off the segments that stand in a segment's
    // diametral circle, in place (removeNodeInPlace) or, for one whose ring
    // does not allow it, by triangulating again; false when a segment would
    // then not become a side again.
    bool removeEncroachingNodes(QualityRefinementReport& report);
    // Rounds of new nodes until nothing needs work or a limit is reached.
    void refine(QualityRefinementReport& report, const ProgressCallback& progress);
    // One round of marking; false when nothing is left to do.
    bool collect();
    // Adds the round's nodes, into the triangulation where it can; true when
    // the mesh must be triangulated again instead.
    bool apply(QualityRefinementReport& report);
    // Every triangle round `node` becomes a suspect for the next round.
    void suspectRing(Node* node);

    Tin& mesh_;
    Tin& bed_;
    const QualityRefinementSettings& settings_;
    double shortestSplit_ = 0;
    // Nodes where two segments meet at less than 60 degrees, where bisection
    // could go on for ever.
    std::unordered_set<const Node*> sharpNodes_;
    std::int32_t nodeBudget_ = 0;
    std::unique_ptr<BreaklineSides> breaklines_;
    // The segments, and a grid over them, for the rounds of one refine().
    std::vector<Constraint> constraints_;
    std::unique_ptr<DiametralGrid> grid_;
    // The triangles the next round looks at: every inside triangle in the
    // first round, then those an insertion made or changed (all of which have
    // the new node as a corner) and the poor ones left over. Triangles are
    // never freed by insertion, so these stay valid until a whole triangulation.
    std::vector<Triangle*> suspects_;
    bool examineAll_ = true;
    std::vector<Triangle*> ring_;
    std::vector<Constraint> splits_;
    std::unordered_set<Segment*> marked_;
    // A new node's place, with a triangle that held it when it was chosen.
    struct Centre {
        double x, y;
        Triangle* near;
    };
    std::vector<Centre> centres_;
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

bool Refinement::removeEncroachingNodes(QualityRefinementReport& report) {
    std::vector<Constraint> constraints;
    std::unordered_set<const Node*> ends;
    for (ItemList* list : {&mesh_.boundarySegments, &mesh_.breaklines})
        for (Segment* s : each<Segment>(*list)) {
            constraints.push_back({s, list});
            ends.insert(s->nodes[0]);
            ends.insert(s->nodes[1]);
        }
    const DiametralGrid grid(constraints);
    std::vector<Node*> crowding;
    for (Node* n : each<Node>(mesh_.nodes))
        if (n->status == kFloating && ends.count(n) == 0 && grid.encroached(n->x, n->y))
            crowding.push_back(n);
    if (crowding.empty()) return true;
    report.nodesRemoved = static_cast<std::int32_t>(crowding.size());
    KeptSides kept;
    for (Segment* s : each<Segment>(mesh_.breaklines)) kept.insert(s->nodes[0], s->nodes[1]);
    // In place where the node's ring allows it; the rest go with a new
    // triangulation.
    bool whole = false;
    for (Node* n : crowding) {
        if (removeNodeInPlace(mesh_, n, kept)) continue;
        n->status = kDeleted;
        whole = true;
    }
    if (!whole) return true;
    ++report.triangulations;
    mesh_.enforceBoundary();
    return mesh_.nonConformingBoundary.empty() && mesh_.enforceBreaklines() == 1;
}

void Refinement::suspectRing(Node* node) {
    auto* start = node->hintElement;
    if (start == nullptr || !start->isTriangle()) return;
    collectRing(node, static_cast<Triangle*>(start), ring_, 256);
    suspects_.insert(suspects_.end(), ring_.begin(), ring_.end());
}

bool Refinement::collect() {
    splits_.clear();
    marked_.clear();
    centres_.clear();
    if (examineAll_) {
        suspects_.clear();
        for (Triangle* t : each<Triangle>(mesh_.triangles))
            if (t->isActive()) suspects_.push_back(t);
        examineAll_ = false;
    }
    // Each once, in the order they came, so that ties among the poor fall
    // the same way on every run.
    std::vector<Triangle*> examined;
    examined.reserve(suspects_.size());
    std::unordered_set<const Triangle*> seen;
    for (Triangle* t : suspects_)
        if (seen.insert(t).second) examined.push_back(t);
    suspects_.clear();

    // Segments with a corner of a triangle beside them in their diametral circle.
    std::vector<std::pair<double, Triangle*>> poor;
    for (Triangle* t : examined) {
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
    std::stable_sort(poor.begin(), poor.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Circumcentres, worst triangle first; one per neighbourhood per round, so
    // that two triangles sharing a circle do not put two nodes at one place.
    // A poor triangle that gets no node this round is looked at again in the next.
    std::unordered_set<const Triangle*> claimed;
    for (const auto& [qi, t] : poor) {
        suspects_.push_back(t);
        if (static_cast<std::int32_t>(centres_.size()) >= nodeBudget_) continue;
        if (claimed.count(t) != 0) continue;
        const Node& a = *t->nodes[0];
        const double bx = t->nodes[1]->x - a.x, by = t->nodes[1]->y - a.y;
        const double cx = t->nodes[2]->x - a.x, cy = t->nodes[2]->y - a.y;
        const double d = 2 * (bx * cy - by * cx);
        if (d == 0) continue;
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        const double x = a.x + (cy * b2 - by * c2) / d;
        const double y = a.y + (bx * c2 - cx * b2) / d;
        if (const Constraint* c = grid_->encroached(x, y)) {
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
        const Node* a = c.segment->nodes[0];
        const Node* b = c.segment->nodes[1];
        Node* node = mesh_.splitSegmentInPlace(c.segment, *c.list, 0.5, kept);
        if (node == nullptr) {
            // Not a side any more: the round ends with a new triangulation instead.
            node = mesh_.splitSegment(c.segment, *c.list, 0.5);
            whole = true;
        }
        added.push_back(node);
        // The second half follows the first in its list.
        auto* second = static_cast<Segment*>(c.segment->next);
        constraints_.push_back({second, c.list});
        grid_->add(constraints_.size() - 1);
        if (c.list == &mesh_.breaklines) breaklines_->split(a, b, c.segment, second);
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
    if (whole) {
        examineAll_ = true;
    } else {
        for (Node* node : added) suspectRing(node);
    }
    giveBedValues(bed_, added);
    return whole;
}

void Refinement::refine(QualityRefinementReport& report, const ProgressCallback& progress) {
    // Smoothing moves sliding nodes, so the segments are gathered afresh.
    breaklines_ = std::make_unique<BreaklineSides>(mesh_.breaklines);
    constraints_.clear();
    for (ItemList* list : {&mesh_.boundarySegments, &mesh_.breaklines})
        for (Segment* s : each<Segment>(*list)) constraints_.push_back({s, list});
    grid_ = std::make_unique<DiametralGrid>(constraints_);
    examineAll_ = true;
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

    if (!removeEncroachingNodes(report)) {
        report.triangulationFailed = true;
    } else {
        refine(report, progress);
    }
    if (!report.triangulationFailed) {
        // Moving nodes and flipping may leave a few triangles below the
        // minimum again; the refinement mends them.
        smoothForQuality(mesh_, bed_, settings_.minimumQI, settings_.maxArea);
        refine(report, progress);
    }
    breaklines_ = std::make_unique<BreaklineSides>(mesh_.breaklines);
    examineAll_ = true;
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
