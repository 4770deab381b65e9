#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vorn::cli {

struct MeshOptions {
    std::string bed;                   // bed file; its boundary loops are the domain
    std::string ice;                   // optional ice file, shown with the mesh
    double boundarySpacing = 50.0;     // as typed in the Boundary Nodes dialog
    std::string fill;                  // "SPACING[,ANGLE]": uniform fill; empty for none
    std::string radial;                // "X,Y,RMIN,LINES,ANGLE": radial fill; empty for none
    bool refineDifference = false;     // refine the triangles that misfit the bed, once
    int smooth = 0;                    // smoothing passes
    std::string quality;               // "QI[,AREA]": refine to quality last; empty for none
    std::vector<std::string> inflow;   // "X1,Y1,X2,Y2=Q": discharge over a rectangle
    std::vector<std::string> outflow;  // "X1,Y1,X2,Y2=WSE": stage over a rectangle
    std::optional<double> estimate;    // inflow water surface elevation estimate
    bool peripheralStart = false;      // number the model input file from a peripheral node
    std::string output;                // model input file (.mvl); empty for none
    std::string msh;                   // mesh file; empty for none
    bool quiet = false;
};

// `vorn mesh`: the mesh generator's commands in their usual order, headless:
// open the bed, generate boundary nodes, fill, triangulate, refine, smooth, refine to quality,
// set boundary conditions by area and write the mesh and model input files.
// Returns the process exit code (0, 1 when a file cannot be read or written
// or a step fails, 2 for malformed options).
int runMesh(const MeshOptions& options);

}  // namespace vorn::cli
