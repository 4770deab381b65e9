#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "gis/GisSource.h"

namespace vorn {
class Node;
class Tin;
}  // namespace vorn

namespace vorn::gis {

// Makes a node of the TIN's kind at a position with the elevation (or
// thickness) z; its number is set by the caller.
using NodeMaker = std::function<Node*(double x, double y, double z)>;

struct FeatureCounts {
    std::int32_t nodes = 0;
    std::int32_t breaklines = 0;         // breakline segments added
    std::int32_t refusedBreaklines = 0;  // crossing or touching others, or of no length
    std::int32_t boundarySegments = 0;
    std::int32_t loops = 0;
    std::int32_t islands = 0;   // holes, made clockwise
    std::int32_t reversed = 0;  // rings whose order was turned round
    std::int32_t tooShort = 0;  // lines of fewer than two, rings of fewer than three vertices
};

// Appends each line's vertices as nodes of tin.nodes and joins consecutive
// ones by breaklines (added with the crossing check). Repeated vertices are
// dropped; vertices at one position within one call share a node.
FeatureCounts addBreaklines(Tin& tin, const std::vector<Polyline>& lines, const NodeMaker& make);

// Appends each polygon's rings as closed boundary loops, as the "{ }" form of
// a topography file makes them: a breakline and a boundary segment between
// consecutive vertices and from the last back to the first. The exterior ring
// runs counter-clockwise and holes (islands) clockwise, turned round when
// they come the other way.
FeatureCounts addBoundaryLoops(Tin& tin, const std::vector<Polygon>& polygons,
                               const NodeMaker& make);

}  // namespace vorn::gis
