#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class Tin;

struct Sms2dmResult {
    std::int32_t nodes = 0;      // ND records written
    std::int32_t triangles = 0;  // E3T records written
    std::string error;           // empty on success; the target is then replaced

    bool ok() const { return error.empty(); }
};

// Writes the triangulation of `tin` as a 2DM mesh file:
//   MESH2D
//   E3T id n1 n2 n3 1      one per active triangle, ids 1.. in list order
//   ND id x y z            one per node of tin.nodes, ids 1.. in list order
// Corners are given as node ids (list positions, so set-aside nodes leave no
// gaps), positions are the stored x, y,
// numbers are written in the shortest form that reads back to the same double.
// The file is written beside the target and renamed over it only when complete;
// on failure the target is left as it was. Rebuilds the index of tin.nodes.
Sms2dmResult writeSms2dm(Tin& tin, const std::string& path);

}  // namespace vorn
