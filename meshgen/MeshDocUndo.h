#pragma once
// For the document's own files: the guards of an operation under way and of
// one that makes an undo step.
#include <cstdint>
#include <memory>
#include <string>

#include "meshgen/MeshDoc.h"

namespace vorn {

// Put first in an operation that may change the document in several steps.
// While one is open the document is busy() and its changes are only noted;
// when the outermost closes, the views hear of them once.
class CVornMeshDoc::Operation {
public:
    explicit Operation(CVornMeshDoc& doc);
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    ~Operation();

private:
    CVornMeshDoc& doc_;
};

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
    // Opened before the step is taken and closed after: the views hear of the
    // change once the step is on the stack.
    Operation operation_;
    CVornMeshDoc& doc_;
    std::string text_;
    std::uint64_t editsBefore_;
    std::unique_ptr<EditableState> kept_;
};

}  // namespace vorn
