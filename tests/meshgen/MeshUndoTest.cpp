// Undo in the mesh generator: every step taken back leaves what each save
// command writes exactly as it was, and redone, exactly as after the step.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "MeshDocFixture.h"
#include "meshgen/MeshFile.h"
#include "meshgen/ModelInputWriter.h"
#include "model/Tin.h"
#include "model/TinValidation.h"

namespace vorn {
namespace {

using testing::MeshDocFixture;
namespace fs = std::filesystem;

class MeshUndoTest : public MeshDocFixture {
protected:
    MeshUndoTest() { doc.setUndoEnabled(true); }

    std::string fileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // What Save Mesh and Save As Vornflow Input File write, with the boundary
    // and the settings and pending nodes that later commands read. A model input save renumbers
    // the mesh it writes, so both files are written from a copy: looking must
    // not change what is looked at.
    std::string saved() {
        std::string out = "triangulated " + std::to_string(doc.triangulated()) + " generated " +
                          std::to_string(doc.boundaryNodesGenerated()) + " bias " +
                          std::to_string(doc.smoothingBias()) + "\n";
        user.discardPending();
        if (doc.boundary()) out += topographyText(*doc.boundary());
        if (!doc.mesh()) return out + "no mesh";
        const fs::path mesh = folder / "saved.msh";
        const fs::path model = folder / "saved.mvl";
        EXPECT_EQ(writeMeshFile(mesh.string(), *doc.mesh()->clone()), "");
        EXPECT_TRUE(saveModelInputFile(model.string(), doc.mesh()->clone().get(), 1.0,
                                       NarrowBandStart::firstNode)
                        .ok());
        std::ostringstream pending;
        pending.precision(17);
        // The files write a deleted node as a floating one; the next
        // triangulation drops it.
        int deleted = 0;
        for (const ItemList* list : {&doc.mesh()->nodes, &doc.mesh()->newNodes})
            for (const Node* n : each<Node>(*list)) deleted += n->status == kDeleted;
        pending << "deleted " << deleted << "\n";
        for (const Node* n : each<Node>(doc.mesh()->newNodes))
            pending << n->x << " " << n->y << " " << n->z << "\n";
        return out + fileBytes(mesh) + "\n--\n" + fileBytes(model) + "\n--\n" + pending.str();
    }

    struct Edit {
        const char* text;
        std::function<void()> run;
    };
    // Every edit the window keeps a step of, each with its answers.
    std::vector<Edit> edits() {
        return {
            {"Boundary Nodes",
             [this] {
                 user.answer("25");
                 doc.generateBoundaryNodesCommand();
             }},
            {"Uniform Fill",
             [this] {
                 user.answer("15").answer("30");
                 doc.uniformFill();
             }},
            {"Area Fill",
             [this] {
                 user.answer("7");
                 doc.areaFill(40, 40, 90, 90);
             }},
            {"Radial Fill",
             [this] {
                 user.answer("100").answer("100").answer("10").answer("8").answer("0");
                 doc.radialFill();
             }},
            {"Triangulate", [this] { doc.triangulateMesh(); }},
            {"Smooth", [this] { doc.smooth(); }},
            {"Refine to Quality", [this] { doc.refineToQuality(0.4, 50, true); }},
            {"Bisect Boundary Segment", [this] { doc.bisectAt(100, 20); }},
            // The click edits, which keep only what they change.
            {"Add Floating Node", [this] { doc.addNodeAt(101.3, 77.7, false); }},
            {"Add Fixed Node", [this] { doc.addNodeAt(63.1, 121.9, true); }},
            {"Add Breakline Node",
             [this] { doc.addBreaklineNodeAt(105.5, 103.3, doc.pickNode(60, 60)); }},
            {"Delete Floating Node", [this] { doc.deleteFloatingNodeAt(100, 92); }},
            {"Delete Fixed Node", [this] { doc.deleteFixedNodeAt(180, 20); }},
            {"Move Node", [this] { doc.moveNode(doc.pickNode(100, 100), 103, 97); }},
            {"Set Boundary Condition",
             [this] {
                 user.answer("250");
                 doc.setConditionInArea(10, 10, 190, 30, 1);  // inflow
             }},
            {"Set Topo Smoothing Parameter",
             [this] {
                 user.answer("0.8");
                 doc.setSmoothingBiasCommand();
             }},
            {"Clear Untriangulated Nodes",
             [this] {
                 user.answer(Answer::yes);
                 doc.clearUntriangulatedNodes();
             }},
            {"Clear Mesh",
             [this] {
                 user.answer(Answer::yes);
                 doc.clearMesh();
             }},
            {"Clear Boundary", [this] { doc.clearBoundary(); }},
        };
    }
};

TEST_F(MeshUndoTest, EachEditUndoesAndRedoesToTheSameBytes) {
    buildMesh();
    // Pending nodes too, so that Clear Untriangulated Nodes has work.
    user.answer("30").answer("0");
    doc.uniformFill();
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(edit.text);
        const std::string before = saved();
        const std::size_t steps = doc.undoStack().position();
        edit.run();
        ASSERT_EQ(doc.undoStack().position(), steps + 1);
        EXPECT_EQ(doc.undoStack().undoText(), edit.text);
        EXPECT_TRUE(doc.isModified());
        const std::string after = saved();
        EXPECT_NE(after, before);

        doc.undoStack().undo();
        EXPECT_EQ(saved(), before);
        doc.undoStack().redo();
        EXPECT_EQ(saved(), after);
        // Leave the document as it was for the next edit.
        doc.undoStack().undo();
    }
    EXPECT_EQ(user.unanswered(), 0);
}

// The views hear of each operation once it is done, never in its middle, and
// not at all of one that was cancelled.
// Clicks keep only what they change, however large the mesh: a run of them,
// a breakline drawn and partly taken out, undoes to the bytes before and redoes
// to the bytes after.
TEST_F(MeshUndoTest, ClickEditsKeepSmallStepsThatUndoAndRedoAsARun) {
    buildMesh();
    const std::string before = saved();
    const std::size_t start = doc.undoStack().position();
    const std::vector<Edit> clicks = {
        {"Add Fixed Node", [this] { ASSERT_TRUE(doc.addNodeAt(61, 139, true)); }},
        {"Add Breakline Node",
         [this] { ASSERT_TRUE(doc.addBreaklineNodeAt(101, 141, doc.pickNode(61, 139))); }},
        {"Add Breakline Node",
         [this] { ASSERT_TRUE(doc.addBreaklineNodeAt(141, 139, doc.pickNode(101, 141))); }},
        {"Delete Breakline Segment",
         [this] { ASSERT_TRUE(doc.deleteBreaklineSegmentAt(80, 140)); }},
        {"Move Node", [this] { ASSERT_TRUE(doc.moveNode(doc.pickNode(101, 141), 99, 137)); }},
        {"Bisect Boundary Segment", [this] { ASSERT_TRUE(doc.bisectAt(100, 180)); }},
        {"Delete Floating Node", [this] { ASSERT_TRUE(doc.deleteFloatingNodeAt(80, 80)); }},
        {"Add Floating Node", [this] { ASSERT_TRUE(doc.addNodeAt(83, 77, false)); }},
    };
    for (const Edit& click : clicks) {
        SCOPED_TRACE(click.text);
        const std::size_t bytes = doc.undoStack().bytes();
        click.run();
        EXPECT_EQ(doc.undoStack().undoText(), click.text);
        EXPECT_LT(doc.undoStack().bytes() - bytes, 2000u);
    }
    ASSERT_EQ(doc.mesh()->breaklines.count() + doc.mesh()->newBreaklines.count(), 1);
    const std::string after = saved();
    while (doc.undoStack().position() > start) doc.undoStack().undo();
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(doc.triangulationCurrent());
    while (doc.undoStack().canRedo()) doc.undoStack().redo();
    EXPECT_EQ(saved(), after);
    EXPECT_FALSE(doc.triangulationCurrent());
}

// Deleting a node keeps only what it changed, whether its segments are
// breaklines or boundary segments linked into the triangles: a fixed node on a
// triangulated breakline, a fixed boundary corner and a sliding boundary node.
// Undone, the files and the triangles' links are as before; redone, as after.
TEST_F(MeshUndoTest, DeletingNodesKeepsSmallStepsThatUndoToTheSameBytesAndLinks) {
    buildMesh();
    Node* a = doc.addBreaklineNodeAt(61, 139, nullptr);
    Node* b = doc.addBreaklineNodeAt(101, 141, a);
    ASSERT_TRUE(doc.addBreaklineNodeAt(141, 139, b));
    ASSERT_TRUE(doc.triangulateMesh());
    ASSERT_EQ(doc.mesh()->breaklines.count(), 2);
    ASSERT_TRUE(validate(*doc.mesh(), false).empty());
    const std::int32_t boundarySegments = doc.mesh()->boundarySegments.count();
    struct Case {
        const char* text;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"Delete Fixed Node", [this] { return doc.deleteFixedNodeAt(101, 141); }},
        {"Delete Fixed Node", [this] { return doc.deleteFixedNodeAt(180, 180); }},
        {"Delete Floating Node", [this] { return doc.deleteFloatingNodeAt(38, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string before = saved();
        const std::vector<std::string> linksBefore = validate(*doc.mesh(), false);
        const std::int32_t segments = doc.mesh()->boundarySegments.count();
        const std::size_t bytes = doc.undoStack().bytes();
        ASSERT_TRUE(c.run());
        EXPECT_EQ(doc.undoStack().undoText(), c.text);
        EXPECT_LT(doc.undoStack().bytes() - bytes, 2000u);
        const std::string after = saved();
        const std::vector<std::string> linksAfter = validate(*doc.mesh(), false);
        EXPECT_NE(after, before);
        doc.undoStack().undo();
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(validate(*doc.mesh(), false), linksBefore);
        EXPECT_EQ(doc.mesh()->boundarySegments.count(), segments);
        doc.undoStack().redo();
        EXPECT_EQ(saved(), after);
        EXPECT_EQ(validate(*doc.mesh(), false), linksAfter);
    }
    EXPECT_EQ(doc.mesh()->breaklines.count(), 0);
    // The corner's two segments and the sliding node's two became one each.
    EXPECT_EQ(doc.mesh()->boundarySegments.count(), boundarySegments - 2);
}

TEST_F(MeshUndoTest, ViewsHearOfEachOperationOnceWhenItIsDone) {
    bool busyWhenTold = false;
    doc.updateAllViews = [this, &busyWhenTold] {
        ++redraws;
        busyWhenTold = busyWhenTold || doc.busy();
    };
    const std::string bed = writeBed("reach.bed");
    const std::vector<Edit> steps = {
        {"open bed", [&] { doc.openBed(bed); }},
        {"boundary nodes", [&] { doc.generateBoundaryNodes(20); }},
        {"uniform fill", [&] { doc.uniformFill(20, 0); }},
        {"triangulate", [&] { doc.triangulateMesh(); }},
        {"smooth", [&] { doc.smooth(); }},
        {"undo", [&] { doc.undoStack().undo(); }},
        {"redo", [&] { doc.undoStack().redo(); }},
        {"inflow by area", [&] { doc.setConditionInArea(-1, -1, 201, 30, 1, 50.0); }},
    };
    for (const Edit& step : steps) {
        SCOPED_TRACE(step.text);
        redraws = 0;
        step.run();
        EXPECT_EQ(redraws, 1);
        EXPECT_FALSE(doc.busy());
    }
    redraws = 0;
    doc.uniformFill();  // no answer: cancelled
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(busyWhenTold);
}

TEST_F(MeshUndoTest, RefusedOrCancelledEditsLeaveNoStep) {
    buildMesh();
    const std::size_t steps = doc.undoStack().position();
    user.answer(Answer::no);
    doc.clearMesh();
    doc.uniformFill();  // nothing typed: the dialog is cancelled
    user.answer("-3");
    doc.generateBoundaryNodesCommand();
    EXPECT_EQ(doc.undoStack().position(), steps);
    EXPECT_TRUE(doc.mesh());
}

TEST_F(MeshUndoTest, SavingMarksTheCleanStateAndCloseAsksOnlyWhenModified) {
    buildMesh();
    EXPECT_TRUE(doc.isModified());
    user.answer((folder / "clean.msh").string());
    doc.saveMeshAs();
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.saveModified());  // no question
    ASSERT_TRUE(doc.smooth());
    EXPECT_TRUE(doc.isModified());
    doc.undoStack().undo();
    EXPECT_FALSE(doc.isModified());
    const std::size_t shown = user.shown().size();
    EXPECT_TRUE(doc.saveModified());
    EXPECT_EQ(user.shown().size(), shown);
    doc.undoStack().redo();
    user.answer(Answer::no);
    EXPECT_TRUE(doc.saveModified());
    EXPECT_EQ(user.messages().back(), "Save Mesh?");
    // Opening a bed starts a document with nothing to undo.
    ASSERT_TRUE(doc.openBed(writeBed("other.bed")));
    EXPECT_FALSE(doc.undoStack().canUndo());
}

// Fifty edits, undos and redos in a seeded order: every state reached again
// saves as it did when first reached.
TEST_F(MeshUndoTest, ARandomRunOfEditsUndosAndRedosRevisitsExactStates) {
    buildMesh();
    std::vector<std::string> states{saved()};  // states[i]: after i steps done
    std::size_t position = doc.undoStack().count();
    const std::size_t base = position;
    const std::vector<Edit> all = edits();
    std::mt19937 random(2026);
    for (int turn = 0; turn < 50; ++turn) {
        const unsigned pick = random() % 4;
        if (pick == 0 && doc.undoStack().canUndo() && position > base) {
            doc.undoStack().undo();
            --position;
            EXPECT_EQ(saved(), states[position - base]) << "undo at turn " << turn;
        } else if (pick == 1 && doc.undoStack().canRedo()) {
            doc.undoStack().redo();
            ++position;
            EXPECT_EQ(saved(), states[position - base]) << "redo at turn " << turn;
        } else {
            const Edit& edit = all[random() % all.size()];
            edit.run();
            user.discardPending();  // answers an edit refused before its prompts
            if (doc.undoStack().position() == position + 1) {
                ++position;
                states.resize(position - base);
                states.push_back(saved());
            }
        }
    }
    while (position > base) {
        doc.undoStack().undo();
        --position;
        EXPECT_EQ(saved(), states[position - base]);
    }
}

}  // namespace
}  // namespace vorn
