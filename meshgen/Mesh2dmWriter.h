#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class Tin;

// A material of a 2DM mesh: the elements whose roughness (the mean of their
// corners') rounds to one multiple of the roughness step.
struct MaterialZone {
    std::int32_t id = 0;
    double lowest = 0;  // smallest and largest element roughness in the zone
    double highest = 0;
    std::int32_t elements = 0;
};

// A nodestring: one boundary segment record of the flow model's input file,
// the stretch of boundary segments with one inflow or outflow condition.
struct Nodestring {
    std::int32_t code = 0;            // the stretch's BoundaryCondition code
    double stage = 0;                 // water surface elevation (outflow)
    double discharge = 0;             // total discharge (inflow)
    std::vector<std::int32_t> nodes;  // node ids along the stretch
};

struct Mesh2dmResult {
    std::int32_t nodes = 0;     // ND records
    std::int32_t elements = 0;  // E3T records
    std::vector<MaterialZone> materials;
    std::vector<Nodestring> nodestrings;
    std::string error;  // empty on success; the target is then replaced

    bool ok() const { return error.empty(); }
};

// Writes a flow model mesh as a 2DM file:
//   MESH2D
//   NUM_MATERIALS_PER_ELEM 1
//   E3T id n1 n2 n3 material    one per inside triangle, ids 1.. in list order
//   ND id x y z                 one per node, ids the list positions
//   NS n1 n2 ... -nk            one per boundary segment record, in record order,
//                               ten ids a line, the last negated
// Materials number the roughness zones from the smoothest (see MaterialZone);
// nodestrings follow the records the model input file would hold (inflow and
// outflow stretches of consecutive boundary segments, in list order). Numbers
// are written in the shortest form that reads back to the same double. The
// file is written beside the target and renamed over it when complete.
Mesh2dmResult writeMesh2dm(Tin& mesh, const std::string& path, double roughnessStep);

}  // namespace vorn
