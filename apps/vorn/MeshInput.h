#pragma once
// A mesh or model input file as the commands that only look at a mesh read it.
#include <memory>
#include <string>

#include "meshgen/MeshDoc.h"
#include "model/Shallow.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
class Tin;
}

namespace vorn::cli {

// Without a bed: the file's own nodes and values, triangulated with its
// boundary loops and breaklines as the mesh generator does after reading it.
// With a bed: opened over it by the mesh generator's document, so the nodes
// take the bed's values. Either way `mesh()` is null, after the messages on
// stderr, when the file cannot be read.
class MeshInput {
public:
    // `meshPath` ends in .msh or .mvl (any case).
    MeshInput(const std::string& meshPath, const std::string& bedPath);
    Tin* mesh() const { return mesh_; }

private:
    ScriptedPrompter user_;
    CVornMeshDoc doc_{user_};
    Shallow physics_;
    std::unique_ptr<Tin> own_;
    Tin* mesh_ = nullptr;
};

// Whether the file names a mesh (.msh) or model input file (.mvl); otherwise
// false after the message on stderr.
bool isMeshFile(const std::string& path);

}  // namespace vorn::cli
