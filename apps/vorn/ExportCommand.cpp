/*
 * Runs `vorn export`. It checks the mesh path, the .2dm output extension and a positive roughness
 * step, then opens the mesh through MeshInput, over the bed when one is given, and writes it with
 * writeMesh2dm. After the .2dm is written, a .prj taken from beside the bed, or else beside the
 * mesh, is copied beside the output. Unless quiet, it then lists the material zones and the
 * nodestrings that the writer returned.
 */
#include "ExportCommand.h"

#include <cstdio>
#include <filesystem>

#include "MeshInput.h"
#include "TopographyInput.h"
#include "gis/Crs.h"
#include "meshgen/Mesh2dmWriter.h"
#include "model/BoundaryCondition.h"
#include "model/Tin.h"

namespace vorn::cli {
namespace {

// Inflow is tested first. Any code that is neither inflow nor outflow is shown as "no flow".
const char* conditionName(std::int32_t code) {
    if (isInflow(code)) return "inflow";
    return isOutflow(code) ? "outflow" : "no flow";
}

}  // namespace

int runExport(const ExportOptions& options) {
    // A path isMeshFile refuses gives 2 with no message printed here.
    if (!isMeshFile(options.mesh)) return 2;
    if (lowerExtension(options.output) != "2dm") {
        std::fprintf(stderr, "vorn: %s is not a .2dm file\n", options.output.c_str());
        return 2;
    }
    // Written as a negation, so NaN is refused along with zero and negatives.
    if (!(options.roughnessStep > 0)) {
        std::fprintf(stderr, "vorn: the roughness step must be above 0\n");
        return 2;
    }
    const MeshInput input(options.mesh, options.bed);
    if (input.mesh() == nullptr) return 1;
    Tin* mesh = input.mesh();

    // The .2dm is written before the .prj, so a failed .prj write leaves the .2dm in place with
    // exit code 1.
    const Mesh2dmResult written = writeMesh2dm(*mesh, options.output, options.roughnessStep);
    if (!written.ok()) {
        std::fprintf(stderr, "vorn: %s\n", written.error.c_str());
        return 1;
    }
    // The mesh's system, from the .prj beside the bed or else beside the mesh.
    std::string crsError;
    std::string crs;
    // The mesh's .prj is read only when there is no bed or the bed's .prj gives no system.
    if (!options.bed.empty()) crs = gis::readPrj(gis::prjPathOf(options.bed), crsError);
    if (crs.empty()) crs = gis::readPrj(gis::prjPathOf(options.mesh), crsError);
    if (!crsError.empty()) std::fprintf(stderr, "vorn: warning: %s\n", crsError.c_str());
    if (!crs.empty()) {
        const std::string error = gis::writePrj(gis::prjPathOf(options.output), crs);
        if (!error.empty()) {
            std::fprintf(stderr, "vorn: %s\n", error.c_str());
            return 1;
        }
    }
    // --quiet suppresses the entire summary below.
    if (options.quiet) return 0;
    std::printf("wrote: %s (%d nodes, %d elements, %zu materials, %zu nodestrings)\n",
                options.output.c_str(), written.nodes, written.elements, written.materials.size(),
                written.nodestrings.size());
    for (const MaterialZone& zone : written.materials)
        std::printf("material %d: roughness %.4f to %.4f, %d elements\n", zone.id, zone.lowest,
                    zone.highest, zone.elements);
    // Nodestrings are numbered from 1 in the order the writer returned them.
    std::int32_t number = 0;
    for (const Nodestring& ns : written.nodestrings) {
        std::printf("nodestring %d: %s", ++number, conditionName(ns.code));
        // Inflow nodestrings show their discharge; all others show their stage.
        if (isInflow(ns.code))
            std::printf(" discharge %g", ns.discharge);
        else
            std::printf(" stage %g", ns.stage);
        // Shows the first and last node numbers, or 0 and 0 for an empty nodestring.
        std::printf(", %zu nodes from %d to %d\n", ns.nodes.size(),
                    ns.nodes.empty() ? 0 : ns.nodes.front(),
                    ns.nodes.empty() ? 0 : ns.nodes.back());
    }
    if (!crs.empty()) std::printf("coordinate system: %s\n", gis::crsName(crs).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace vorn::cli
