#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vorn::cli {

enum class PerturbationRule { mesh, ice, bed };

struct TriangulateOptions {
    std::string input;
    std::string output;                 // empty: no mesh file
    std::optional<std::uint32_t> seed;  // fixes the perturbation's random sequence
    PerturbationRule rule = PerturbationRule::mesh;
    bool quiet = false;  // no progress line, no read summary
};

// `vorn triangulate`: reads points, triangulates them, optionally writes a 2DM
// mesh. Returns the process exit code (0 success, 1 unreadable input or failed write).
int runTriangulate(const TriangulateOptions& options);

}  // namespace vorn::cli
