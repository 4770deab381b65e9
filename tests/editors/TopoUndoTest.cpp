// Undo in the bed and ice editors: every step taken back leaves the saved file
// exactly as it was, and redone, exactly as after the step; the modified flag
// and the save question follow the saved state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "model/Ice.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/TinValidation.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// One scripted edit, with the undo text that its single step must carry.
struct Edit {
    const char* text;
    std::function<void()> run;
};

class TopoUndoTest : public ::testing::Test {
protected:
    TopoUndoTest() {
        folder = vorn::testing::uniqueTempFolder("vorn_topoundo");
        fs::create_directories(folder);
        // Both documents get undo before their new document, and they share the one prompter.
        for (CTopoDoc* doc : {static_cast<CTopoDoc*>(&bed), static_cast<CTopoDoc*>(&ice)}) {
            doc->setUndoEnabled(true);
            doc->onNewDocument();
        }
    }
    ~TopoUndoTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A jittered grid of n x n nodes 10 m apart from (x0, y0), with a loop
    // round it, written in the physics' own format.
    std::string writeGrid(const std::string& name, const Physics& physics, double x0, double y0,
                          int n) {
        Tin tin(physics);
        // Seeded from the origin and the size, so the same grid is written each time; each jitter
        // is 0 to 1.98 m, as random() % 100 runs from 0 to 99 and is divided by 50.
        std::mt19937 random(static_cast<unsigned>(x0 + 7 * y0 + n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = x0 + i * 10.0 + static_cast<double>(random() % 100) / 50.0;
                const double y = y0 + j * 10.0 + static_cast<double>(random() % 100) / 50.0;
                tin.newNode(x, y)->setPosition(x, y, 100 + i + j);
            }
        // For n 6, far is 55, so the three loop nodes sit 5 m beyond the grid's first and last
        // lines.
        const double far = (n - 1) * 10.0 + 5;
        const double corners[][2] = {{x0 - 5, y0 - 5}, {x0 + far, y0 - 5}, {x0 + far, y0 + far}};
        std::vector<Node*> loop;
        for (const auto& c : corners) loop.push_back(tin.newNode(c[0], c[1]));
        tin.commitNewNodes();
        // One breakline across the second row's first cell.
        tin.addBreakline(new Segment(1, static_cast<Node*>(tin.nodes.at(n + 1)),
                                     static_cast<Node*>(tin.nodes.at(n + 2))),
                         tin.breaklines);
        // k + 1 wraps to 0 at the end, so the three segments close the loop.
        for (std::size_t k = 0; k < loop.size(); ++k)
            tin.boundarySegments.append(physics.makeBoundarySegment(
                static_cast<std::int32_t>(k + 1), loop[k], loop[(k + 1) % loop.size()], nullptr));
        const std::string path = (folder / name).string();
        Ice globals;
        // Only an ice physics gets the default Ice globals written with the file.
        EXPECT_EQ(
            writeTopographyFile(path, tin, dynamic_cast<const Ice*>(&physics) ? &globals : nullptr),
            "");
        return path;
    }

    std::string saved(CTopoDoc& doc, const char* extension) {
        user.discardPending();
        const fs::path path = folder / (std::string("saved") + extension);
        EXPECT_TRUE(doc.onSaveDocument(path.string()));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string state = bytes.str();
        // The file does not tell pending breaklines from committed ones, and
        // leaves out deleted nodes, which the TIN still holds.
        std::int32_t deleted = 0;
        for (const Node* n : each<Node>(doc.tin()->nodes)) deleted += n->status == kDeleted;
        state += "\npending breaklines " + std::to_string(doc.tin()->newBreaklines.count()) +
                 ", deleted nodes " + std::to_string(deleted);
        // When triangulated, the validation problems are part of the state, so an undo or redo
        // that leaves inconsistent triangles shows as a difference.
        if (doc.triangulated()) {
            state += "\ntriangulated";
            for (const std::string& problem : validate(*doc.tin())) state += "\n" + problem;
        }
        return state;
    }

    // The node and segment edits of the mouse modes, each one step.
    std::vector<Edit> modeEdits(CTopoDoc& doc) {
        // Both Add Node edits carry the same text; every edit picks its nodes by position, so it
        // acts on whichever nodes are nearest in the current state.
        return {
            {"Add Node", [&doc] { doc.addNodeAt(33.3, 17.7); }},
            {"Add Node", [&doc] { doc.addNodeAt(-3, 27.5); }},  // beyond the grid
            {"New Node",
             [&doc] {
                 doc.pickNearestNode(20, 20);
                 doc.newNodeBeside();
             }},
            {"Delete Node",
             [&doc] {
                 doc.pickNearestNode(30, 20);
                 doc.deleteCurrentNode();
             }},
            {"Define Breakline",
             [&doc] {
                 // Two picks, each making its node current, then one segment between them.
                 doc.addBreaklineSegment(doc.pickNearestNode(30, 20), doc.pickNearestNode(40, 20));
             }},
            {"Delete Breakline Segment", [&doc] { doc.deleteNearestBreaklineSegment(5, 10); }},
            {"Define Boundary Loop",
             [&doc] {
                 doc.addBoundarySegment(doc.pickNearestNode(0, 40), doc.pickNearestNode(10, 40));
             }},
        };
    }

    // A region round the lower left of the grid, for the values set in a region.
    void drawRegion(CTopoDoc& doc) {
        // The square (-1, -1) to (25, 25) holds the first three rows and columns, 9 nodes, since
        // jitter keeps the third ones' x and y at most 21.98.
        doc.beginRegion();
        for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {25.0, -1.0}, {25.0, 25.0}, {-1.0, 25.0}})
            doc.addRegionVertex(x, y);
        ASSERT_NE(doc.closeRegion(), nullptr);
    }

    // The node dialog on the node nearest (20, 20): a new elevation or
    // thickness each time, and a code.
    void editNode(CTopoDoc& doc) {
        ASSERT_NE(doc.pickNearestNode(20, 20), nullptr);
        doc.showNodeDialog();
        // A new number on each call, 2.500000 on the first, so a second Edit Node still changes
        // the file.
        doc.nodeDialog().texts.parameter1 = std::to_string(1.5 + ++nodeEdits);
        doc.nodeDialog().texts.code = "pier";
        EXPECT_TRUE(doc.applyNodeDialog());
        doc.hideNodeDialog();
    }

    std::vector<Edit> bedEdits() {
        return {
            {"Edit Node", [this] { editNode(bed); }},
            {"Import",
             [this] {
                 // A 4 x 4 grid starting at x 100, clear of the opened grid.
                 user.answer(writeGrid("more.bed", bed.shallowPhysics, 100, 0, 4));
                 bed.importTopography();
             }},
            {"Triangulate", [this] { bed.triangulate(); }},
            {"Set Roughness",
             [this] {
                 user.answer("0.25");
                 bed.setRoughness();
             }},
            {"Set Region Roughness",
             [this] {
                 drawRegion(bed);
                 user.answer("0.5");
                 bed.setRoughness();
                 bed.discardRegion();
             }},
            {"Clear All Boundaries", [this] { bed.clearBoundaries(); }},
        };
    }

    std::vector<Edit> iceEdits() {
        return {
            {"Edit Node", [this] { editNode(ice); }},
            {"Import",
             [this] {
                 user.answer(writeGrid("more.ice", ice.icePhysics, 100, 0, 4));
                 ice.importTopography();
             }},
            {"Triangulate", [this] { ice.triangulate(); }},
            {"Set Ice Roughness",
             [this] {
                 user.answer("0.03");
                 ice.setIceRoughness();
             }},
            {"Set Region Ice Thickness",
             [this] {
                 drawRegion(ice);
                 user.answer("2.5");
                 ice.setIceThickness();
                 ice.discardRegion();
             }},
            {"Set Global Ice Properties",
             [this] {
                 user.answer("0.85");
                 ice.setGlobalIceProperties();
             }},
            {"Clear All Boundaries", [this] { ice.clearBoundaries(); }},
        };
    }

    // Each edit from the same start: undone and redone, the file is exact.
    void expectEachEditRestores(CTopoDoc& doc, const char* extension,
                                const std::vector<Edit>& edits) {
        // Every edit starts from the same state, because each one is undone again before the next
        // runs.
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.text);
            const std::string before = saved(doc, extension);
            const std::size_t at = doc.undoStack().position();
            edit.run();
            // Exactly one step per edit.
            ASSERT_EQ(doc.undoStack().position(), at + 1);
            EXPECT_EQ(doc.undoStack().undoText(), edit.text);
            const std::string after = saved(doc, extension);
            // An edit that saved the same bytes would leave the undo checks proving nothing.
            EXPECT_NE(after, before);
            doc.undoStack().undo();
            EXPECT_EQ(saved(doc, extension), before);
            doc.undoStack().redo();
            EXPECT_EQ(saved(doc, extension), after);
            doc.undoStack().undo();
        }
    }

    // Fifty edits, undos and redos in a seeded order: each state reached again
    // saves as it did when first reached.
    void expectRandomRunRevisitsStates(CTopoDoc& doc, const char* extension,
                                       const std::vector<Edit>& edits) {
        // states[k] holds the saved state at stack position base + k.
        std::vector<std::string> states{saved(doc, extension)};
        const std::size_t base = doc.undoStack().position();
        std::size_t position = base;
        std::mt19937 random(14);
        for (int turn = 0; turn < 50; ++turn) {
            // 0 undoes and 1 redoes; 2, 3, or an undo or redo that cannot run, makes an edit.
            const unsigned pick = random() % 4;
            if (pick == 0 && position > base) {
                doc.undoStack().undo();
                --position;
                EXPECT_EQ(saved(doc, extension), states[position - base]) << "turn " << turn;
            } else if (pick == 1 && doc.undoStack().canRedo()) {
                doc.undoStack().redo();
                ++position;
                EXPECT_EQ(saved(doc, extension), states[position - base]) << "turn " << turn;
            } else {
                edits[random() % edits.size()].run();
                user.discardPending();
                // An edit that pushes no step records nothing.
                if (doc.undoStack().position() == position + 1) {
                    ++position;
                    // A new step drops the redo states above it, as the stack does, before this
                    // one is recorded.
                    states.resize(position - base);
                    states.push_back(saved(doc, extension));
                }
            }
        }
        // Unwinds to the base, checking each state on the way.
        while (position > base) {
            doc.undoStack().undo();
            --position;
            EXPECT_EQ(saved(doc, extension), states[position - base]);
        }
    }

    fs::path folder;
    // Counts Edit Node calls, so that each new elevation differs.
    int nodeEdits = 0;
    ScriptedPrompter user;
    CVorn_BedDoc bed{user};
    CVorn_IceDoc ice{user};
};

TEST_F(TopoUndoTest, BedEditsUndoAndRedoToTheSameBytes) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed", bed.shallowPhysics, 0, 0, 6)));
    expectEachEditRestores(bed, ".bed", bedEdits());
    expectRandomRunRevisitsStates(bed, ".bed", bedEdits());
    EXPECT_EQ(user.unanswered(), 0);
}

// The mouse modes' edits, before and after a triangulation: nodes added into
// the triangles come out again exactly, and the triangulation stays valid.
TEST_F(TopoUndoTest, NodeAndSegmentEditsUndoAndRedoToTheSameBytes) {
    for (CTopoDoc* doc : {static_cast<CTopoDoc*>(&bed), static_cast<CTopoDoc*>(&ice)}) {
        const char* extension = doc == &bed ? ".bed" : ".ice";
        ASSERT_TRUE(doc->onOpenDocument(
            writeGrid(std::string("grid") + extension,
                      doc == &bed ? static_cast<const Physics&>(bed.shallowPhysics)
                                  : static_cast<const Physics&>(ice.icePhysics),
                      0, 0, 6)));
        expectEachEditRestores(*doc, extension, modeEdits(*doc));
        // Once triangulated, added nodes go into the triangles, so the same edits run again there.
        ASSERT_TRUE(doc->triangulate());
        expectEachEditRestores(*doc, extension, modeEdits(*doc));
        expectRandomRunRevisitsStates(*doc, extension, modeEdits(*doc));
    }
}

TEST_F(TopoUndoTest, IceEditsUndoAndRedoToTheSameBytes) {
    ASSERT_TRUE(ice.onOpenDocument(writeGrid("grid.ice", ice.icePhysics, 0, 0, 6)));
    expectEachEditRestores(ice, ".ice", iceEdits());
    expectRandomRunRevisitsStates(ice, ".ice", iceEdits());
    EXPECT_EQ(user.unanswered(), 0);
}

TEST_F(TopoUndoTest, ModifiedFollowsTheSavedStateAndEditsWithoutSteps) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed", bed.shallowPhysics, 0, 0, 4)));
    EXPECT_FALSE(bed.modified());
    ASSERT_TRUE(bed.triangulate());
    // Triangulate is a step, so it marks the document modified.
    EXPECT_TRUE(bed.modified());
    bed.undoStack().undo();
    EXPECT_FALSE(bed.modified());
    EXPECT_TRUE(bed.saveModified());  // as opened: no question
    EXPECT_TRUE(user.messages().empty());
    bed.undoStack().redo();
    EXPECT_TRUE(bed.modified());
    // Saving moves the saved state to after Triangulate: undo now leaves that state and redo
    // returns to it.
    ASSERT_TRUE(bed.onSaveDocument((folder / "kept.bed").string()));
    EXPECT_FALSE(bed.modified());
    bed.undoStack().undo();
    EXPECT_TRUE(bed.modified());
    bed.undoStack().redo();
    EXPECT_FALSE(bed.modified());

    // A node added and taken back: the saved state again.
    bed.addNodeAt(3, 3);
    EXPECT_TRUE(bed.modified());
    bed.undoStack().undo();
    EXPECT_FALSE(bed.modified());

    // Import leaves the document unmodified, as it always has.
    user.answer(writeGrid("more.bed", bed.shallowPhysics, 100, 0, 3));
    bed.importTopography();
    EXPECT_FALSE(bed.modified());
    // The state after Import counts as saved, so undoing the import leaves the saved state and
    // marks the document modified.
    bed.undoStack().undo();
    EXPECT_TRUE(bed.modified());
}

}  // namespace
}  // namespace vorn
