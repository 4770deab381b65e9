#pragma once
// Edit ▸ Undo and Redo as they follow a document's undo stack.
#include <QString>
#include <string>

namespace vorn {
class UndoStack;
}

namespace vorn::shell {

class MainFrame;

// An entry's text naming the step it takes: "&Undo\tCtrl+Z" with the step
// "Smooth" reads "&Undo Smooth\tCtrl+Z" ('&' in the step shown as such).
QString namedEntryText(const std::string& entryText, const std::string& step);

// Enables Undo and Redo when the stack has a step for them, and names the
// steps in their texts. The windows call it whenever the stack changes.
void showUndoState(MainFrame& frame, const UndoStack& stack);

}  // namespace vorn::shell
