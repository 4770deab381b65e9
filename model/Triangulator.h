#pragma once
#include <array>
#include <vector>

#include "model/Tin.h"

namespace vorn {

class Node;

// Builds the Delaunay triangulation of the nodes' stored positions by divide and
// conquer over a quadrant subdivision of `box`, and appends its triangles to
// `triangles`, numbered from 1 in the order they were finished, with every
// corner's hintElement set to the last triangle that has it. `nodes` is in list
// order; a node whose stored position coincides exactly with that of a node
// before it cannot be a corner and is given status 3 (deleted).
//
// The work runs on compact arrays (coordinates in subdivision order, triangles
// as index records, hull rings as ghost records whose third corner is missing);
// Triangle objects are made once, at the end.
void triangulateNodes(const std::vector<Node*>& nodes, const std::array<double, 4>& box,
                      ItemList& triangles, const ProgressCallback& progress);

}  // namespace vorn
