#include "ExportCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "TopographyInput.h"
#include "gis/Crs.h"
#include "meshgen/Mesh2dmWriter.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshFile.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "model/BoundaryCondition.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "platform/ScriptedPrompter.h"

namespace vorn::cli {
namespace {

// Without a bed: the file's own nodes and values, triangulated with its
// boundary loops and breaklines as the mesh generator does after reading it.
bool readMeshAlone(const std::string& path, bool modelInput, Tin& mesh) {
    std::string error;
    if (modelInput) {
        ModelInput input(&mesh);
        const std::string folder = std::filesystem::path(path).parent_path().string();
        error = readModelInputFile(path, input, folder).error;
        input.releaseLinks();
    } else {
        error = readMeshFile(path, mesh).error;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return false;
    }
    mesh.enforceBoundary();
    mesh.enforceBreaklines();
    mesh.buildSides();
    return true;
}

const char* conditionName(std::int32_t code) {
    if (isInflow(code)) return "inflow";
    return isOutflow(code) ? "outflow" : "no flow";
}

}  // namespace

int runExport(const ExportOptions& options) {
    const std::string extension = lowerExtension(options.mesh);
    if (extension != "msh" && extension != "mvl") {
        std::fprintf(stderr, "vorn: %s is not a mesh or model input file (.msh, .mvl)\n",
                     options.mesh.c_str());
        return 2;
    }
    if (lowerExtension(options.output) != "2dm") {
        std::fprintf(stderr, "vorn: %s is not a .2dm file\n", options.output.c_str());
        return 2;
    }
    if (!(options.roughnessStep > 0)) {
        std::fprintf(stderr, "vorn: the roughness step must be above 0\n");
        return 2;
    }
    const bool modelInput = extension == "mvl";

    ScriptedPrompter user;
    CVornMeshDoc doc(user);
    Shallow physics;
    std::unique_ptr<Tin> own;
    Tin* mesh = nullptr;
    if (options.bed.empty()) {
        own = std::make_unique<Tin>(physics);
        own->keepComments = false;
        if (!readMeshAlone(options.mesh, modelInput, *own)) return 1;
        mesh = own.get();
    } else {
        if (doc.openBed(options.bed)) {
            if (modelInput)
                doc.openModelInput(options.mesh);
            else
                doc.openMesh(options.mesh);
        }
        if (doc.mesh() == nullptr) {
            for (const std::string& message : user.messages())
                std::fprintf(stderr, "vorn: %s\n", message.c_str());
            return 1;
        }
        mesh = doc.mesh();
    }

    const Mesh2dmResult written = writeMesh2dm(*mesh, options.output, options.roughnessStep);
    if (!written.ok()) {
        std::fprintf(stderr, "vorn: %s\n", written.error.c_str());
        return 1;
    }
    // The mesh's system, from the .prj beside the bed or else beside the mesh.
    std::string crsError;
    std::string crs;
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
    if (options.quiet) return 0;
    std::printf("wrote: %s (%d nodes, %d elements, %zu materials, %zu nodestrings)\n",
                options.output.c_str(), written.nodes, written.elements, written.materials.size(),
                written.nodestrings.size());
    for (const MaterialZone& zone : written.materials)
        std::printf("material %d: roughness %.4f to %.4f, %d elements\n", zone.id, zone.lowest,
                    zone.highest, zone.elements);
    std::int32_t number = 0;
    for (const Nodestring& ns : written.nodestrings) {
        std::printf("nodestring %d: %s", ++number, conditionName(ns.code));
        if (isInflow(ns.code))
            std::printf(" discharge %g", ns.discharge);
        else
            std::printf(" stage %g", ns.stage);
        std::printf(", %zu nodes from %d to %d\n", ns.nodes.size(),
                    ns.nodes.empty() ? 0 : ns.nodes.front(),
                    ns.nodes.empty() ? 0 : ns.nodes.back());
    }
    if (!crs.empty()) std::printf("coordinate system: %s\n", gis::crsName(crs).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace vorn::cli
