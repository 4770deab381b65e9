#pragma once
#include <cstdint>
#include <vector>

#include "model/Tin.h"

namespace vorn {

// Raises the mean quality index of a refined mesh by moving its nodes, none of
// which takes an inside triangle below `minimumQI` (or below where it already
// was), above `maxArea` (when positive) or over. Floating nodes off the
// segments try their ring's centroid and the mean of its equilateral apexes,
// then a short compass search about the better; sliding nodes between two
// segments of one boundary loop or breakline do the same along the line
// between their neighbours there. A node moves when its ring's summed quality
// gains; rings whose worst inside triangle is already nearly equilateral are
// left. Flips after each move keep the mesh Delaunay (boundary segments and
// breaklines aside), so triangulating the nodes again gives the same mesh.
// After the first pass only the nodes round those that moved are tried again.
// Every node moved takes the values of `bed` where it stands (elevation 100.0
// where the bed has no triangle). Returns the count of nodes moved.
std::int32_t smoothForQuality(Tin& mesh, Tin& bed, double minimumQI, double maxArea);

// Gives each node the values of `bed` where it stands, taking them west to
// east so that each walk through the bed starts near where the last ended
// (the order of `nodes` changes).
void giveBedValues(Tin& bed, std::vector<Node*>& nodes);

}  // namespace vorn
