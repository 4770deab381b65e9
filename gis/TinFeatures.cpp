/*
 * Turns vector lines and polygon rings into TIN nodes, breaklines and boundary segments, counting
 * the outcome in FeatureCounts. Each public call makes its own NodeBook, so within one call
 * vertices with exactly equal x and y become one node, while separate calls never share nodes.
 * cleaned drops repeated vertices before use. twiceSignedArea decides ring orientation, so
 * exteriors are stored counter-clockwise and holes clockwise.
 */
#include "gis/TinFeatures.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn::gis {

namespace {

// The nodes of one call, shared by vertices at one position.
class NodeBook {
public:
    NodeBook(Tin& tin, const NodeMaker& make, FeatureCounts& counts)
        : tin_(tin), make_(make), counts_(counts) {}

    // Positions match only by exact double equality. The first vertex seen fixes the node's z, and
    // later vertices at the same place do not change it.
    Node* at(const Vertex& v) {
        auto [entry, fresh] = nodes_.try_emplace({v.x, v.y}, nullptr);
        if (fresh) {
            Node* node = make_(v.x, v.y, v.z);
            node->number = tin_.nextNodeNumber();
            tin_.nodes.append(node);
            entry->second = node;
            ++counts_.nodes;
        }
        return entry->second;
    }

private:
    Tin& tin_;
    const NodeMaker& make_;
    FeatureCounts& counts_;
    std::map<std::pair<double, double>, Node*> nodes_;
};

// Consecutive repeats and, for a ring, the closing repeat of the first vertex dropped.
std::vector<Vertex> cleaned(const std::vector<Vertex>& vertices, bool ring) {
    std::vector<Vertex> out;
    for (const Vertex& v : vertices)
        if (out.empty() || out.back().x != v.x || out.back().y != v.y) out.push_back(v);
    // A loop, because several closing repeats can remain: A B C A A becomes A B C A after the
    // consecutive pass, then A B C here.
    if (ring)
        while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
            out.pop_back();
    return out;
}

// Shoelace sum of (xj − xi)(yj + yi) over edges. For the square (0,0), (1,0), (1,1), (0,1) only
// the edge from (1,1) to (0,1) contributes, (1 − 0)(1 + 1) = 2, which is positive for this
// counter-clockwise ring.
double twiceSignedArea(const std::vector<Vertex>& ring) {
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += (ring[j].x - ring[i].x) * (ring[j].y + ring[i].y);
    return sum;
}

void addBreakline(Tin& tin, Node* a, Node* b, FeatureCounts& counts) {
    // Numbered one past the current count; a null return from Tin::addBreakline counts as refused.
    if (tin.addBreakline(new Segment(tin.breaklines.count() + 1, a, b), tin.breaklines) != nullptr)
        ++counts.breaklines;
    else
        ++counts.refusedBreaklines;
}

}  // namespace

FeatureCounts addBreaklines(Tin& tin, const std::vector<Polyline>& lines, const NodeMaker& make) {
    FeatureCounts counts;
    NodeBook book(tin, make, counts);
    for (const Polyline& line : lines) {
        const std::vector<Vertex> vertices = cleaned(line.vertices, false);
        // A line collapsing to fewer than two distinct vertices adds no node.
        if (vertices.size() < 2) {
            ++counts.tooShort;
            continue;
        }
        Node* previous = book.at(vertices.front());
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            Node* node = book.at(vertices[i]);
            addBreakline(tin, previous, node, counts);
            previous = node;
        }
    }
    return counts;
}

FeatureCounts addBoundaryLoops(Tin& tin, const std::vector<Polygon>& polygons,
                               const NodeMaker& make) {
    FeatureCounts counts;
    NodeBook book(tin, make, counts);
    for (const Polygon& polygon : polygons) {
        for (std::size_t r = 0; r < polygon.rings.size(); ++r) {
            std::vector<Vertex> ring = cleaned(polygon.rings[r], true);
            if (ring.size() < 3) {
                ++counts.tooShort;
                continue;
            }
            // Positive twice the area: counter-clockwise (x east, y north).
            const bool counterClockwise = twiceSignedArea(ring) > 0;
            const bool exterior = r == 0;
            // Ring 0 of each polygon is its exterior and must run counter-clockwise; every later
            // ring is a hole and must run clockwise. A ring that runs the wrong way is reversed.
            if (counterClockwise != exterior) {
                std::reverse(ring.begin(), ring.end());
                ++counts.reversed;
            }
            std::vector<Node*> nodes;
            for (const Vertex& v : ring) nodes.push_back(book.at(v));
            // The modulo joins the last vertex back to the first. The boundary segment is appended
            // even when its breakline was refused.
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                Node* a = nodes[i];
                Node* b = nodes[(i + 1) % nodes.size()];
                addBreakline(tin, a, b, counts);
                tin.boundarySegments.append(tin.physics->makeBoundarySegment(
                    tin.boundarySegments.count() + 1, a, b, nullptr));
                ++counts.boundarySegments;
            }
            ++counts.loops;
            counts.islands += exterior ? 0 : 1;
        }
    }
    return counts;
}

}  // namespace vorn::gis
