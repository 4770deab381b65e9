#pragma once
#include <string>

namespace vorn::cli {

struct ExportOptions {
    std::string mesh;    // .msh or .mvl
    std::string bed;     // optional: open the mesh over this bed
    std::string output;  // .2dm
    double roughnessStep = 0.05;
    bool quiet = false;
};

// `vorn export`: a mesh or model input file as a 2DM mesh with node
// elevations, materials by roughness zone and one nodestring per inflow or
// outflow record; 0, 1 for unreadable input or a failed write, 2 for usage.
int runExport(const ExportOptions& options);

}  // namespace vorn::cli
