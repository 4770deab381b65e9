#pragma once
// For the document's own files: the guard that makes an operation one undo step.
#include <cstdint>
#include <memory>
#include <string>

#include "meshgen/MeshDoc.h"

namespace vorn {

// Put first in an operation that edits the boundary, the mesh or the settings
// that shape them. With undo on, the operation then works on copies, and when
// it changed anything (it called changed()) the originals go to the undo stack
// as one step named `text`; otherwise they come back. Operations that call
// each other make one step, the outermost one's.
class CVornMeshDoc::EditRecord {
public:
    EditRecord(CVornMeshDoc& doc, std::string text);
    EditRecord(const EditRecord&) = delete;
    EditRecord& operator=(const EditRecord&) = delete;
    ~EditRecord();

private:
    CVornMeshDoc& doc_;
    std::string text_;
    std::uint64_t editsBefore_;
    std::unique_ptr<EditableState> kept_;
};

}  // namespace vorn
