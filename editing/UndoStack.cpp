/*
 * Keeps a document's commands in a vector with a position splitting done ones from undone ones.
 * Pushes made while a group is open go into that UndoGroup, and the outermost endGroup pushes the
 * group as a single step. A push drops the undone tail, along with a clean index that lay in it,
 * and may merge into the command before. The clean index is checked against the position by
 * scanning the commands between them for any that change the document. Every change calls changed,
 * so that onChange runs.
 */
#include "editing/UndoStack.h"

#include <algorithm>
#include <utility>

namespace vorn {

// Commands pushed together as one step: undone last to first, redone in order.
class UndoGroup : public UndoCommand {
public:
    explicit UndoGroup(const std::string& text) : UndoCommand(text) {}
    void add(std::unique_ptr<UndoCommand> command) {
        // Inside a group a command merges with the group's last part when both share an id other
        // than -1 and the last part agrees. Unlike push, there is no clean-state check, because
        // the group only reaches the stack as a whole.
        if (!parts_.empty() && parts_.back()->id() != -1 && parts_.back()->id() == command->id() &&
            parts_.back()->mergeWith(*command))
            return;
        parts_.push_back(std::move(command));
    }
    bool empty() const { return parts_.empty(); }
    void undo() override {
        for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) (*it)->undo();
    }
    void redo() override {
        for (auto& part : parts_) part->redo();
    }
    bool changesDocument() const override {
        for (const auto& part : parts_)
            if (part->changesDocument()) return true;
        return false;
    }
    std::size_t bytes() const override {
        std::size_t total = UndoCommand::bytes();
        for (const auto& part : parts_) total += part->bytes();
        return total;
    }

private:
    std::vector<std::unique_ptr<UndoCommand>> parts_;
};

UndoStack::UndoStack() = default;
UndoStack::~UndoStack() = default;

void UndoStack::push(std::unique_ptr<UndoCommand> command) {
    // A null command records nothing and fires no onChange.
    if (command == nullptr) return;
    if (group_ != nullptr) {
        group_->add(std::move(command));
        return;
    }
    // Drops the undone commands: with 5 commands at position 3, the vector shrinks to 3.
    commands_.resize(position_);
    // A clean index that lay among the dropped commands, such as 4 here, is lost; a clean index
    // equal to the position is kept.
    if (clean_ != kNoClean && clean_ > position_) clean_ = kNoClean;
    UndoCommand* last = position_ > 0 ? commands_[position_ - 1].get() : nullptr;
    // No merge into the step the save sits after. With clean and position both 3, a merged edit
    // would leave the position at 3, and isClean would report an unsaved edit as clean.
    const bool merged = last != nullptr && clean_ != position_ && command->id() != -1 &&
                        last->id() == command->id() && last->mergeWith(*command);
    if (!merged) {
        commands_.push_back(std::move(command));
        ++position_;
    }
    changed();
}

std::string UndoStack::undoText() const {
    return canUndo() ? commands_[position_ - 1]->text() : std::string();
}

std::string UndoStack::redoText() const {
    return canRedo() ? commands_[position_]->text() : std::string();
}

void UndoStack::undo() {
    if (!canUndo()) return;
    // Decrements the position first, so this undoes the command just before the old position.
    commands_[--position_]->undo();
    changed();
}

void UndoStack::redo() {
    if (!canRedo()) return;
    // Redoes the command at the position, then moves past it.
    commands_[position_++]->redo();
    changed();
}

void UndoStack::beginGroup(const std::string& text) {
    // Only the outermost beginGroup creates the group, so the texts of inner groups are ignored.
    if (groupDepth_++ == 0) group_ = std::make_unique<UndoGroup>(text);
}

void UndoStack::endGroup() {
    // An endGroup with no open group is ignored, and an inner endGroup only lowers the depth.
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    // group_ is emptied and the depth is already zero, so the push below records the group on the
    // stack instead of adding it to itself.
    std::unique_ptr<UndoGroup> group = std::move(group_);
    // A group in which nothing was done leaves no step behind.
    if (!group->empty()) push(std::move(group));
}

void UndoStack::setClean() {
    clean_ = position_;
    changed();
}

void UndoStack::forgetCleanState() {
    clean_ = kNoClean;
    changed();
}

bool UndoStack::isClean() const {
    if (clean_ == kNoClean) return false;
    // The clean index may lie behind the position or ahead of it after undos; with clean 2 and
    // position 5, commands 2, 3 and 4 are checked.
    const std::size_t from = std::min(clean_, position_);
    const std::size_t to = std::max(clean_, position_);
    for (std::size_t i = from; i < to; ++i)
        if (commands_[i]->changesDocument()) return false;
    return true;
}

void UndoStack::clear() {
    commands_.clear();
    // A clean index of 0 makes the empty stack the clean state.
    position_ = clean_ = 0;
    groupDepth_ = 0;
    // An open group and its commands are discarded along with the rest.
    group_.reset();
    changed();
}

std::size_t UndoStack::bytes() const {
    std::size_t total = 0;
    for (const auto& command : commands_) total += command->bytes();
    return total;
}

}  // namespace vorn
