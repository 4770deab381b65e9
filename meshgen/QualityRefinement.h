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
    std::int32_t segmentsSplit = 0;   // boundary segments and breaklines bisected
    std::int32_t rounds = 0;          // rounds of new nodes
    std::int32_t triangulations = 0;  // rounds that ended triangulating the whole again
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
// and breaklines enforced. In rounds, whose nodes go into the triangulation in
// place (Tin::splitSegmentInPlace, Tin::placeNode); a round where that cannot
// be done ends with a new triangulation (enforceBoundary, enforceBreaklines)
// of the stored positions instead:
//  - a boundary segment or breakline whose diametral circle strictly holds the
//    third corner of a triangle beside it is bisected (so the new node slides
//    and the boundary condition carries over);
//  - every inside triangle below the minimum quality index, or larger than the
//    largest area, worst first, gets a node at its circumcentre, unless the
//    circumcentre lies in the diametral circle of a segment (the segment is
//    bisected instead), lies outside the domain, or lies close to a node already
//    placed in this round.
// Segments at a sharp input corner (two segments meeting at less than 60
// degrees) shorter than a quarter of the shortest segment at the start (and of
// the square root of the largest area) are not bisected, nor any segment 256
// times shorter than that; a triangle whose angle between two segments alone
// keeps it below the minimum is left alone: both bound the work at sharp input
// corners, whose triangles are reported.
// After the last round the mean quality is raised in a few passes of node
// moves, none of which takes an inside triangle below the minimum (or below
// where it already was) or turns a triangle over; flips after each move keep
// the mesh Delaunay (boundary segments and breaklines aside), so triangulating
// the nodes again gives the same mesh. Floating nodes off the segments try
// their ring's centroid and the mean of its equilateral apexes (then a short
// compass search about the better), and sliding nodes between two segments of
// one boundary loop or breakline the same along the line between their
// neighbours there. A flip may take a triangle below the minimum again, so the
// refinement then runs once more.
// Every new or moved node takes the values of `bed` where it stands (elevation
// 100.0 where the bed has no triangle). The sides are rebuilt at the end.
QualityRefinementReport refineToQuality(Tin& mesh, Tin& bed,
                                        const QualityRefinementSettings& settings,
                                        const ProgressCallback& progress = {});

}  // namespace vorn
