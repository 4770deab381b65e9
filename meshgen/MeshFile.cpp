/*
 * Writes and reads a mesh as text through the Tin's own section writers and readers, always in the
 * order nodes, boundary, breaklines. Both directions hold a CommentsDropped guard for the whole
 * call, so keepComments is false while the Tin works and is restored afterwards. The path
 * overloads wrap the text ones: writing goes through writeWholeFile, and reading opens a TextInput
 * and, if that fails, reports the mesh's existing counts.
 */
#include "meshgen/MeshFile.h"

#include <cstdio>

#include "model/SafeFile.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"

namespace vorn {

namespace {

// The mesh generator never keeps node comments; the flag is restored so that
// the Tin is left as the caller set it.
class CommentsDropped {
public:
    explicit CommentsDropped(Tin& tin) : tin_(tin), kept_(tin.keepComments) {
        tin.keepComments = false;
    }
    ~CommentsDropped() { tin_.keepComments = kept_; }
    CommentsDropped(const CommentsDropped&) = delete;
    CommentsDropped& operator=(const CommentsDropped&) = delete;

private:
    Tin& tin_;
    bool kept_;
};

}  // namespace

std::string meshFileText(Tin& mesh) {
    const CommentsDropped noComments(mesh);
    TextOutput out;
    // Only a capacity hint: 1000 nodes and 200 segments reserve 64000 + 9600 + 256 = 73856 bytes;
    // a larger text still grows the buffer.
    out.reserve(
        64 * static_cast<std::size_t>(mesh.nodes.count()) +
        48 * static_cast<std::size_t>(mesh.breaklines.count() + mesh.boundarySegments.count()) +
        256);
    // This order must match the order readMeshFile reads the sections.
    mesh.writeNodes(out);
    mesh.writeBoundary(out);
    mesh.writeBreaklines(out);
    return out.take();
}

std::string writeMeshFile(const std::string& path, Tin& mesh) {
    const std::string text = meshFileText(mesh);
    return writeWholeFile(path, text);
}

MeshFileReadResult readMeshFile(TextInput& in, Tin& mesh) {
    const CommentsDropped noComments(mesh);
    // The snapshot makes skipped count only this read's refusals, since readReport may already
    // hold counts from earlier reads.
    const TopoReadReport before = mesh.readReport;
    MeshFileReadResult result;
    result.nodeCount = mesh.readNodes(in);
    result.boundaryCount = mesh.readBoundary(in);
    result.breaklineCount = mesh.readBreaklines(in);
    result.skipped = mesh.readReport - before;
    return result;
}

MeshFileReadResult readMeshFile(const std::string& path, Tin& mesh) {
    std::string error;
    TextInput in = TextInput::fromFile(path, error);
    if (!error.empty()) {
        MeshFileReadResult result;
        result.error = std::move(error);
        // Nothing was read, so the counts are whatever the mesh already held.
        result.nodeCount = mesh.nodes.count();
        result.boundaryCount = mesh.boundarySegments.count();
        result.breaklineCount = mesh.breaklines.count();
        return result;
    }
    return readMeshFile(in, mesh);
}

}  // namespace vorn
