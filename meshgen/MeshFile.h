#pragma once
#include <cstdint>
#include <string>

#include "model/Tin.h"

namespace vorn {

class TextInput;

// The mesh file (".msh") keeps a mesh between runs: the topography sections
// of a bed file with the Shallow physics, in the order nodes, boundary,
// breaklines. Triangles are not stored. Only the committed lists are written
// (nodes, boundarySegments, breaklines); items still in the new-item lists are
// not. A boundary record holds the condition code and value; the second value
// and the model input record of a RivBound are not kept.

// What reading a mesh file gave: the three counts the document reports, and why
// nothing was read when the file could not be opened.
struct MeshFileReadResult {
    std::string error;  // the file could not be opened or read; nothing was read
    std::int32_t nodeCount = 0;
    std::int32_t boundaryCount = 0;
    std::int32_t breaklineCount = 0;  // -1 when a breakline record named a missing node
    TopoReadReport skipped;           // records this read skipped or refused

    bool ok() const { return error.empty(); }
};

// The whole file text, with CR LF line ends. Renumbers the nodes 1..N in list
// order (segment records name nodes by these numbers). Node comments are never
// written.
std::string meshFileText(Tin& mesh);

// Writes meshFileText to `path` through a temporary file renamed over it; an
// existing file is replaced whole. Empty on success, else the reason.
std::string writeMeshFile(const std::string& path, Tin& mesh);

// Reads the three sections into `mesh` (normally a fresh Tin with the Shallow
// physics), appending to its lists. Text after a node record is dropped.
MeshFileReadResult readMeshFile(TextInput& in, Tin& mesh);
MeshFileReadResult readMeshFile(const std::string& path, Tin& mesh);

}  // namespace vorn
