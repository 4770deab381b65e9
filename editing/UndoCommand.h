#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace vorn {

// One edit that can be taken back and done again. A command is made by the
// operation that did the edit, after doing it, and holds what it needs to go
// both ways: a delta where the change is local, or the state it replaced
// where the change is whole-document.
class UndoCommand {
public:
    explicit UndoCommand(std::string text) : text_(std::move(text)) {}
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;
    virtual ~UndoCommand() = default;

    // Takes the edit back; the document is as it was just after the edit.
    virtual void undo() = 0;
    // Does the edit again; the document is as it was just before the edit.
    virtual void redo() = 0;

    // Commands with the same id (not -1) may merge: a drag pushes one command
    // per step, and each step folds into the one before.
    virtual int id() const { return -1; }
    // Folds `next`, done just after this one, into this one; false when it cannot.
    virtual bool mergeWith(const UndoCommand& next) {
        (void)next;
        return false;
    }
    // False for a step that changes nothing the document's file stores (a view's
    // photograph moved): the stack's clean state looks past such steps, so
    // they neither make the document modified nor ask to be saved.
    virtual bool changesDocument() const { return true; }
    // The memory the command holds, roughly, for the stack's accounting.
    virtual std::size_t bytes() const { return sizeof(*this) + text_.capacity(); }

    // What the Edit menu shows after "Undo " and "Redo ": "Smooth", "Add Node".
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace vorn
