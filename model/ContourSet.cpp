#include "model/ContourSet.h"

#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

constexpr double kLevelOffset = 0.00001;
constexpr std::int32_t kDepthParameter = 3;

struct Point {
    double x, y;
};

// Both ends included: a corner exactly at the level counts as a crossing.
bool crosses(double level, double a, double b) {
    return a <= b ? (a <= level && level <= b) : (b <= level && level <= a);
}

// The point at `level` on side (A, B) whose ends carry the values a and b. The
// fraction is taken from the lower end and the products are summed in one
// order, so the triangle across the side, which walks it as (B, A), computes
// the very same point and the two pieces meet exactly.
Point crossing(const Node& A, const Node& B, double a, double b, double level) {
    if (b > a) {
        const double f = (level - a) / (b - a);
        return {(1 - f) * A.workX + f * B.workX, (1 - f) * A.workY + f * B.workY};
    }
    if (b < a) {
        const double g = (level - b) / (a - b);  // the fraction from A is 1 - g
        return {(1 - g) * B.workX + g * A.workX, (1 - g) * B.workY + g * A.workY};
    }
    return {A.workX, A.workY};
}

// Accumulates the pieces of one set. Each piece appends its two nodes and its
// segment at the tails of the lists, whose cursors rest there.
class Cutter {
public:
    Cutter(ItemList& nodes, ItemList& segments) : nodes_(nodes), segments_(segments) {}

    // Sides s1 = (P0, P1), s2 = (P1, P2), s3 = (P2, P0): the first end of the
    // piece is on s1 when s1 crosses, else on s2; the second end on s2 when
    // both s1 and s2 cross, else on s3 (which must then cross).
    void cut(const Node* const (&p)[3], const double (&a)[3], double level) {
        const bool c1 = crosses(level, a[0], a[1]);
        const bool c2 = crosses(level, a[1], a[2]);
        if (!c1 && !c2) return;
        Point first, second;
        if (c1) {
            first = crossing(*p[0], *p[1], a[0], a[1], level);
            // When s1 and s2 meet the level only at their shared corner P1 and
            // the line goes on across the triangle, its other end is on s3;
            // taking s2 would shrink the piece to a point and lose the line.
            const bool onlyThroughP1 =
                c2 && a[1] == level && a[0] != level && a[2] != level && crosses(level, a[2], a[0]);
            second = c2 && !onlyThroughP1 ? crossing(*p[1], *p[2], a[1], a[2], level)
                                          : crossing(*p[2], *p[0], a[2], a[0], level);
        } else {
            first = crossing(*p[1], *p[2], a[1], a[2], level);
            second = crossing(*p[2], *p[0], a[2], a[0], level);
        }
        auto* start = new Node(1, first.x, first.y, level);
        auto* end = new Node(1, second.x, second.y, level);
        nodes_.append(start);
        nodes_.append(end);
        segments_.append(new Segment(1, start, end));
    }

private:
    ItemList& nodes_;
    ItemList& segments_;
};

}  // namespace

ContourSet::ContourSet(const Tin& contoured, double requested, std::int32_t parameter)
    : parameterIndex(parameter), tin(contoured) {
    computeRange(requested);
    if (singleLevel != 0 || !tin.nodes.empty()) cutTriangles();
    contourNodes.rebuildIndex();
    contourSegments.rebuildIndex();
}

ContourSet::~ContourSet() {
    contourSegments.deleteAll<Segment>();
    contourNodes.deleteAll<Node>();
}

Segment* ContourSet::firstSegment() { return static_cast<Segment*>(contourSegments.first()); }

Segment* ContourSet::nextSegment() { return static_cast<Segment*>(contourSegments.next()); }

void ContourSet::computeRange(double requested) {
    if (requested <= 0) {
        // One level L: the range [L, L + 1) with interval 2 holds exactly one level.
        const double level = -requested;
        singleLevel = 1;
        interval = 2;
        firstLevel = minValue = level;
        lastLevel = maxValue = level + 1;
        return;
    }
    interval = requested;
    if (tin.nodes.empty()) return;
    minValue = maxValue = static_cast<const Node*>(tin.nodes.head())->parameter(parameterIndex);
    for (const Node* node : each<Node>(tin.nodes)) {
        const double value = node->parameter(parameterIndex);
        minValue = std::min(minValue, value);
        maxValue = std::max(maxValue, value);
    }
    firstLevel = interval * std::trunc(minValue / interval) + kLevelOffset;
    lastLevel = interval * (std::trunc(maxValue / interval) + 1);
}

void ContourSet::cutTriangles() {
    Cutter cutter(contourNodes, contourSegments);
    const bool depth = parameterIndex == kDepthParameter;
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        if (!t->isActive()) continue;
        const Node* const p[3] = {t->nodes[0], t->nodes[1], t->nodes[2]};
        if (p[0] == nullptr || p[1] == nullptr || p[2] == nullptr) continue;
        const double a[3] = {p[0]->parameter(parameterIndex), p[1]->parameter(parameterIndex),
                             p[2]->parameter(parameterIndex)};
        // A flat triangle gives no piece at any level, even one equal to its value.
        if (a[0] == a[1] && a[1] == a[2]) continue;
        if (singleLevel != 0) {
            if (firstLevel < lastLevel) cutter.cut(p, a, firstLevel);
            continue;
        }
        const double tmin = std::min({lastLevel, a[0], a[1], a[2]});
        const double tmax = std::max({firstLevel, a[0], a[1], a[2]});
        // Levels are interval * k + offset for whole k, computed afresh from k
        // rather than summed, so every triangle meets a level at the same value.
        double k = std::trunc(tmin / interval) - 1;
        double level = interval * k + kLevelOffset;
        if (depth && level < 0) {
            k = 0;
            level = kLevelOffset;
        }
        while (level < tmax) {
            cutter.cut(p, a, level);
            const double next = k + 1;
            if (next == k) break;  // k beyond 2^53: the interval is too fine to step
            k = next;
            level = interval * k + kLevelOffset;
        }
    }
}

}  // namespace vorn
