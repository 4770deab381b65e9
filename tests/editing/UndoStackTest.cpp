// The undo stack over a document that is one integer: each command adds to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/UndoStack.h"

namespace vorn {
namespace {

class Add : public UndoCommand {
public:
    Add(int& value, int amount, int id = -1)
        : UndoCommand("Add " + std::to_string(amount)), value_(value), amount_(amount), id_(id) {}
    void undo() override { value_ -= amount_; }
    void redo() override { value_ += amount_; }
    int id() const override { return id_; }
    bool mergeWith(const UndoCommand& next) override {
        amount_ += static_cast<const Add&>(next).amount_;
        return true;
    }

private:
    int& value_;
    int amount_;
    int id_;
};

class UndoStackTest : public ::testing::Test {
protected:
    // Does the edit, then records it, as documents do.
    void add(int amount, int id = -1) {
        value += amount;
        stack.push(std::make_unique<Add>(value, amount, id));
    }
    int value = 0;
    UndoStack stack;
};

TEST_F(UndoStackTest, UndoAndRedoWalkTheEditsWithTheirTexts) {
    int changes = 0;
    stack.onChange = [&] { ++changes; };
    EXPECT_FALSE(stack.canUndo());
    add(1);
    add(10);
    EXPECT_EQ(stack.undoText(), "Add 10");
    stack.undo();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(stack.redoText(), "Add 10");
    stack.undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(stack.canUndo());
    stack.undo();  // nothing left: no change
    EXPECT_EQ(value, 0);
    stack.redo();
    stack.redo();
    EXPECT_EQ(value, 11);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(changes, 6);

    // A new edit after undos drops the undone ones.
    stack.undo();
    add(100);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(stack.count(), 2u);
    stack.undo();
    stack.undo();
    EXPECT_EQ(value, 0);
}

TEST_F(UndoStackTest, CleanStateFollowsSavesThroughUndoAndRedo) {
    EXPECT_TRUE(stack.isClean());
    add(1);
    EXPECT_FALSE(stack.isClean());
    stack.setClean();  // saved with 1
    add(2);
    EXPECT_FALSE(stack.isClean());
    stack.undo();
    EXPECT_TRUE(stack.isClean());
    stack.undo();
    EXPECT_FALSE(stack.isClean());
    stack.redo();
    EXPECT_TRUE(stack.isClean());

    // Undo past the save, then edit: the saved state can no longer be reached.
    stack.undo();
    add(5);
    EXPECT_FALSE(stack.isClean());
    stack.undo();
    EXPECT_FALSE(stack.isClean());

    stack.clear();
    EXPECT_TRUE(stack.isClean());
    EXPECT_FALSE(stack.canUndo());
}

TEST_F(UndoStackTest, DragsMergeAndGroupsUndoAsOneStep) {
    add(1, 7);
    add(2, 7);
    add(3, 7);
    EXPECT_EQ(stack.count(), 1u);
    EXPECT_EQ(value, 6);
    stack.undo();
    EXPECT_EQ(value, 0);
    stack.redo();
    EXPECT_EQ(value, 6);

    // No merge across the clean state: the saved position must stay reachable.
    stack.setClean();
    add(4, 7);
    EXPECT_EQ(stack.count(), 2u);

    stack.beginGroup("Draw Breakline");
    add(10);
    stack.beginGroup("inner");
    add(20);
    stack.endGroup();
    EXPECT_FALSE(stack.canUndo());  // not while a group is open
    add(30);
    stack.endGroup();
    EXPECT_EQ(stack.undoText(), "Draw Breakline");
    stack.undo();
    EXPECT_EQ(value, 10);
    stack.redo();
    EXPECT_EQ(value, 70);

    // A group in which nothing happened leaves no step.
    stack.beginGroup("Nothing");
    stack.endGroup();
    EXPECT_EQ(stack.undoText(), "Draw Breakline");
}

// A step that moves something the document's file does not store, as a
// nudge of the view's photograph does; runs of them merge.
class Nudge : public UndoCommand {
public:
    explicit Nudge(int& offset) : UndoCommand("Nudge"), offset_(offset) {}
    void undo() override { offset_ -= steps_; }
    void redo() override { offset_ += steps_; }
    int id() const override { return 99; }
    bool mergeWith(const UndoCommand& next) override {
        steps_ += static_cast<const Nudge&>(next).steps_;
        return true;
    }
    bool changesDocument() const override { return false; }

private:
    int& offset_;
    int steps_ = 1;
};

// Each script runs on a fresh stack: n nudges, e edits, u undoes, r redoes,
// s saves (the clean state), [ and ] open and close a group.
TEST_F(UndoStackTest, StepsThatChangeNoDataLeaveTheDocumentClean) {
    const struct {
        const char* script;
        bool clean;
    } cases[] = {
        {"n", true},        // nudges only
        {"nnn", true},      // a run of them
        {"ne", false},      // a nudge, then an edit
        {"neu", true},      // the edit undone
        {"neur", false},    // and redone
        {"en", false},      // an edit under the nudge
        {"esn", true},      // saved, then nudged
        {"esnuu", false},   // undone past the save
        {"nsu", true},      // saved after a nudge, the nudge undone
        {"esun", false},    // the push drops the saved state with the undone edit
        {"esuus", true},    // saved again
        {"[nn]", true},     // a group of nudges
        {"[ne]", false},    // a group with an edit in it
        {"e[nn]u", false},  // the group undone, the edit stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        UndoStack steps;
        int data = 0, offset = 0;
        for (const char* op = c.script; *op != '\0'; ++op) {
            switch (*op) {
                case 'n':
                    ++offset;
                    steps.push(std::make_unique<Nudge>(offset));
                    break;
                case 'e':
                    ++data;
                    steps.push(std::make_unique<Add>(data, 1));
                    break;
                case 'u':
                    steps.undo();
                    break;
                case 'r':
                    steps.redo();
                    break;
                case 's':
                    steps.setClean();
                    break;
                case '[':
                    steps.beginGroup("Group");
                    break;
                case ']':
                    steps.endGroup();
                    break;
            }
        }
        EXPECT_EQ(steps.isClean(), c.clean);
    }
}

TEST_F(UndoStackTest, ARunOfNudgesIsOneStepUntilTheCleanStateOrAnEdit) {
    int offset = 0;
    auto nudge = [&] {
        ++offset;
        stack.push(std::make_unique<Nudge>(offset));
    };
    nudge();
    nudge();
    nudge();
    EXPECT_EQ(stack.count(), 1u);
    stack.undo();
    EXPECT_EQ(offset, 0);
    stack.redo();
    EXPECT_EQ(offset, 3);
    add(1);
    nudge();
    EXPECT_EQ(stack.count(), 3u);  // the edit splits the run
    stack.setClean();
    nudge();
    EXPECT_EQ(stack.count(), 4u);  // no merge into the saved state
    EXPECT_TRUE(stack.isClean());
    stack.undo();
    stack.undo();
    EXPECT_EQ(offset, 3);
    EXPECT_TRUE(stack.isClean());
    stack.undo();  // the edit
    EXPECT_FALSE(stack.isClean());
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace vorn
