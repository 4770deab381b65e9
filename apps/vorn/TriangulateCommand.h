#pragma once
#include <string>

namespace vorn::cli {

struct TriangulateOptions {
    std::string input;   // point file, or bed (".bed", ".chi") or ice (".ice") topography file
    std::string output;  // empty: nothing written; ".2dm" mesh, or ".bed"/".chi"/".ice" topography
    bool boundary = false;  // topography files: also make the boundary loops sides
    bool quiet = false;     // no progress line, no read summary
};

// `vorn triangulate`: reads points or a topography file, triangulates it (a
// topography file as the editors' Triangulate does, with its breaklines),
// optionally writes the result. Returns the process exit code (0 success,
// 1 unreadable input or failed write, 2 an output the input cannot be written as).
int runTriangulate(const TriangulateOptions& options);

}  // namespace vorn::cli
