#pragma once
#include <cstdint>
#include <vector>

#include "model/Tin.h"

namespace vorn {

class Triangle;

// What refineToQuality aims for and how much work it may do.
struct QualityRefinementSettings {
    double minimumQI = 0.3;     // every inside triangle at or above this quality index
    double maxArea = 0.0;       // and no larger than this; 0 for no limit
    bool splitSegments = true;  // boundary segments and breaklines may be bisected
    std::int32_t maxRounds = 200;
    // At most this many nodes added; 0 for 20 times the nodes at the start plus 10000.
    std::int32_t maxNewNodes = 0;
};

// What refineToQuality did and where it stopped.
struct QualityRefinementReport {
    std::int32_t nodesAdded = 0;      // interior nodes and segment midpoints together
    std::int32_t nodesRemoved = 0;    // floating nodes deleted from segments' diametral circles
    std::int32_t segmentsSplit = 0;   // boundary segments and breaklines bisected
    std::int32_t rounds = 0;          // rounds of new nodes
    std::int32_t triangulations = 0;  // times the whole was triangulated again
    double minimumQI = 1.0;           // over the inside triangles at the end
    double meanQI = 1.0;
    // Inside triangles still below the minimum quality index or above the
    // largest area, in list order; valid until the mesh changes again.
    std::vector<Triangle*> unmended;
    // Of those, the ones with an angle between two segments (boundary or
    // breakline) too sharp for the quality asked: no node can mend them.
    std::int32_t sharpCorners = 0;
    bool hitLimit = false;             // stopped by maxRounds or maxNewNodes
    bool triangulationFailed = false;  // a segment would not become a side again
};

// Delaunay refinement of a mesh that is triangulated with its boundary loops
// and breaklines enforced. First the floating nodes off the segments that
// stand strictly inside a segment's diametral circle are deleted (as Ruppert's
// refinement does: left there, each would have the segment bisected down to
// its distance), in place (removeNodeInPlace), or with one new triangulation
// (enforceBoundary, enforceBreaklines) when a node's ring does not allow it
// (a node exactly on a diagonal of its ring). Then, in rounds, whose nodes go into
// the triangulation in place (Tin::splitSegmentInPlace, Tin::placeNode); a
// round where that cannot be done ends with a new triangulation instead:
//  - a boundary segment or breakline whose diametral circle strictly holds the
//    third corner of a triangle beside it is bisected (so the new node slides
//    and the boundary condition carries over);
//  - every inside triangle below the minimum quality index, or larger than the
//    largest area, worst first, gets a node at its circumcentre, unless the
//    circumcentre lies in the diametral circle of a segment (the segment is
//    bisected instead), lies outside the domain, or lies close to a node already
//    placed in this round.
// After the first round only the triangles that the last round's nodes made
// or changed, and the poor ones it left, are looked at again.
// Segments at a sharp input corner (two segments meeting at less than 60
// degrees) shorter than a quarter of the shortest segment at the start (and of
// the square root of the largest area) are not bisected, nor any segment 256
// times shorter than that; a triangle whose angle between two segments alone
// keeps it below the minimum is left alone: both bound the work at sharp input
// corners, whose triangles are reported.
// After the last round the mean quality is raised by smoothForQuality
// (QualitySmoothing.h), whose moves keep the mesh Delaunay and no inside
// triangle below the minimum; its flips may take a triangle below the minimum
// again, so the refinement then runs once more.
// Every new or moved node takes the values of `bed` where it stands (elevation
// 100.0 where the bed has no triangle). The sides are rebuilt at the end.
QualityRefinementReport refineToQuality(Tin& mesh, Tin& bed,
                                        const QualityRefinementSettings& settings,
                                        const ProgressCallback& progress = {});

}  // namespace vorn
