#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vorn::cli {

enum class PerturbationRule { mesh, ice, bed };

struct TriangulateOptions {
    std::string input;   // point file, or bed (".bed", ".chi") or ice (".ice") topography file
    std::string output;  // empty: nothing written; ".2dm" mesh, or ".bed"/".chi"/".ice" topography
    std::optional<std::uint32_t> seed;     // fixes the perturbation's random sequence
    std::optional<PerturbationRule> rule;  // default: bed for bed files, ice for ice files, mesh
    bool boundary = false;                 // topography files: also make the boundary loops sides
    bool quiet = false;                    // no progress line, no read summary
};

// `vorn triangulate`: reads points or a topography file, triangulates it (a
// topography file as the editors' Triangulate does, with its breaklines),
// optionally writes the result. Returns the process exit code (0 success,
// 1 unreadable input or failed write, 2 an output the input cannot be written as).
int runTriangulate(const TriangulateOptions& options);

}  // namespace vorn::cli
