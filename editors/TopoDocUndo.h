#pragma once
// For the document's own files: the guard that makes an operation one undo step.
#include <cstdint>
#include <memory>
#include <string>

#include "editors/TopoDoc.h"

namespace vorn {

// Put first in an operation that replaces much of the TIN. With undo on, the
// operation then works on a copy, and when it changed anything (it called
// changed()) the original goes to the undo stack as one step named `text`;
// otherwise it comes back. Nested guards make one step, the outermost one's.
class CTopoDoc::EditRecord {
public:
    EditRecord(CTopoDoc& doc, std::string text);
    EditRecord(const EditRecord&) = delete;
    EditRecord& operator=(const EditRecord&) = delete;
    ~EditRecord();

private:
    CTopoDoc& doc_;
    std::string text_;
    std::uint64_t editsBefore_;
    std::unique_ptr<EditableState> kept_;
};

}  // namespace vorn
