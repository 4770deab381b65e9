/*
 * Runs the first subcommand the command line parsed, checked in a fixed order, and returns nullopt
 * when none of these five matched.
 */
#include "CommandLine.h"

namespace vorn::cli {

std::optional<int> runPlainCommand(const CommandLine& line) {
    if (line.tri->parsed()) return runTriangulate(line.triangulate);
    if (line.mesh->parsed()) return runMesh(line.meshing);
    if (line.rough->parsed()) return runRoughness(line.roughness);
    if (line.csvApp->parsed()) return runCsv(line.csv);
    if (line.qual->parsed()) return runQuality(line.quality);
    return std::nullopt;
}

}  // namespace vorn::cli
