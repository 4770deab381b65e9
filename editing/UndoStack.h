#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/UndoCommand.h"

namespace vorn {

class UndoGroup;

// The edits of one document, in order, with a position between the ones done
// and the ones undone. Unlike a stack that runs what it is given, push records
// an edit already made: the document does the work and then hands over the
// command that can take it back.
//
// The clean state is the position at which the document was last saved (or
// opened); the document is modified exactly when a command between that
// position and the current one changes the document (steps that only move a
// view's photograph do not). Undoing back to it makes the document unmodified
// again. A push after undos drops the undone commands, and with them a clean
// state among them.
class UndoStack {
public:
    UndoStack();
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    ~UndoStack();

    // Records `command`, whose edit has just been made. It merges into the
    // command before when both share an id and that one agrees, unless that
    // one is the clean state or a group is open.
    void push(std::unique_ptr<UndoCommand> command);

    bool canUndo() const { return position_ > 0 && groupDepth_ == 0; }
    bool canRedo() const { return position_ < commands_.size() && groupDepth_ == 0; }
    // The texts of the commands that undo and redo would run; empty when none.
    std::string undoText() const;
    std::string redoText() const;
    void undo();
    void redo();

    // Groups the commands pushed until the matching endGroup into one step
    // with this text. Groups nest; the outer one's text stands.
    void beginGroup(const std::string& text);
    void endGroup();

    void setClean();
    // An edit was made that keeps no step: undo can no longer reach the
    // clean state, so the document stays modified until the next save.
    void forgetCleanState();
    // True when every command between the clean position and the current one
    // leaves the document's data as it was; false once the clean state is gone.
    bool isClean() const;
    // Forgets every command, and makes the present state the clean one.
    void clear();

    std::size_t count() const { return commands_.size(); }
    std::size_t position() const { return position_; }
    // The memory the commands hold, as they report it.
    std::size_t bytes() const;

    // Called after every push, undo, redo, clear and change of the clean
    // state, so that menus and the modified flag follow.
    std::function<void()> onChange;

private:
    // No clean state: it was among commands that a push dropped.
    static constexpr std::size_t kNoClean = static_cast<std::size_t>(-1);

    void changed() const {
        if (onChange) onChange();
    }

    std::vector<std::unique_ptr<UndoCommand>> commands_;
    std::size_t position_ = 0;
    std::size_t clean_ = 0;
    int groupDepth_ = 0;
    std::unique_ptr<UndoGroup> group_;
};

}  // namespace vorn
