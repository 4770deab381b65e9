#pragma once
#include <cstdint>

#include "model/ItemList.h"

namespace vorn {

class Segment;
class Tin;

// The contour line pieces of one node parameter over one triangulated Tin:
// either every `interval` or the single line at one level. Each piece is a
// straight Segment across one active triangle between two plain Nodes of its
// own; pieces are not joined into polylines, so neighbouring triangles each
// make their own node where their pieces meet.
//
// Interval levels sit 0.00001 above whole multiples of the interval, so that
// data given to a few decimals seldom has a corner exactly at a level.
class ContourSet {
public:
    // interval > 0: contours every `interval`; interval <= 0: the single line
    // at level -interval. Builds every piece and the index of both lists.
    ContourSet(const Tin& tin, double interval, std::int32_t parameterIndex);
    ContourSet(const ContourSet&) = delete;
    ContourSet& operator=(const ContourSet&) = delete;
    ~ContourSet();  // destroys every contour node and segment

    // The pieces in list order through the cursor of contourSegments; null at the end.
    Segment* firstSegment();
    Segment* nextSegment();

    ItemList contourNodes;     // plain Nodes numbered 1; z is the level
    ItemList contourSegments;  // Segments numbered 1, one per piece
    double minValue = 0;       // parameter range over the Tin's nodes (interval mode)
    double maxValue = 0;
    double firstLevel = 0;  // first and last level of the whole set
    double lastLevel = 0;
    double interval = 0;
    std::int32_t singleLevel = 0;  // 1 for the single-line set
    std::int32_t parameterIndex = 1;
    const Tin& tin;  // not owned

private:
    void computeRange(double requested);
    void cutTriangles();
};

}  // namespace vorn
