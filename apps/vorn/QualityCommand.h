#pragma once
#include <string>

namespace vorn::cli {

struct QualityOptions {
    std::string mesh;  // .msh or .mvl file
    std::string bed;   // bed file the mesh is opened over, as the mesh generator opens it
    bool json = false;
};

// `vorn quality`: the mesh quality report of a mesh or model input file, as
// text or as JSON. With a bed the mesh is opened as the mesh generator opens
// it (triangulated, every node given the bed's values, refused when a node
// lies outside the bed); without one its own nodes are triangulated with its
// boundary loops and breaklines, which gives the same triangles. Returns the
// process exit code (0, 1 when a file cannot be read, 2 for a file that is
// neither .msh nor .mvl).
int runQuality(const QualityOptions& options);

}  // namespace vorn::cli
