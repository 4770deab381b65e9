/*
 * Opens a mesh (.msh) or model input (.mvl) file for the commands that only inspect a mesh.
 * Without a bed, the file is read into a Tin that MeshInput owns, built with its own Shallow
 * physics. The mesh's boundary and breaklines are then enforced and its sides built. With a bed,
 * the mesh generator's document opens the bed and then the mesh over it. In both cases mesh_ stays
 * null when reading fails.
 */
#include "MeshInput.h"

#include <cstdio>
#include <filesystem>

#include "TopographyInput.h"
#include "meshgen/MeshFile.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "model/Tin.h"

namespace vorn::cli {
namespace {

// The file's own folder is passed to the model input reader. The reader's links are released once
// reading is done, whatever the outcome, before the mesh is used on its own.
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
    // The boundary is enforced first, then the breaklines, and the sides are built last, once the
    // triangles are final.
    mesh.enforceBoundary();
    mesh.enforceBreaklines();
    mesh.buildSides();
    return true;
}

}  // namespace

// The extension is compared in lower case, so "MESH.MSH" is accepted.
bool isMeshFile(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == "msh" || extension == "mvl") return true;
    std::fprintf(stderr, "vorn: %s is not a mesh or model input file (.msh, .mvl)\n", path.c_str());
    return false;
}

MeshInput::MeshInput(const std::string& meshPath, const std::string& bedPath) {
    const bool modelInput = lowerExtension(meshPath) == "mvl";
    if (bedPath.empty()) {
        own_ = std::make_unique<Tin>(physics_);
        own_->keepComments = false;
        if (readMeshAlone(meshPath, modelInput, *own_)) mesh_ = own_.get();
        return;
    }
    // When the bed cannot be opened, the mesh file is never tried, and doc_.mesh() then gives the
    // null that marks failure.
    if (doc_.openBed(bedPath)) {
        if (modelInput)
            doc_.openModelInput(meshPath);
        else
            doc_.openMesh(meshPath);
    }
    mesh_ = doc_.mesh();
    // The document's messages are printed only when the mesh could not be opened.
    if (mesh_ == nullptr)
        for (const std::string& message : user_.messages())
            std::fprintf(stderr, "vorn: %s\n", message.c_str());
}

}  // namespace vorn::cli
