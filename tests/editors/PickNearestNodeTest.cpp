// Edit Nodes picks what a scan of the bed's nodes would: checked after every
// kind of edit, undo and redo, triangulated or not, with ties and far clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../UniqueTempFolder.h"
#include "../model/NearestNodeScan.h"
#include "editors/BedDoc.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// One named edit of the sequence below; run gets the document as CTopoDoc, so a step that needs
// the bed editor's own call casts it back, as Set Roughness does.
struct Step {
    const char* name;
    std::function<void(CTopoDoc&)> run;
};

class PickNearestNodeTest : public ::testing::Test {
protected:
    // Undo is turned on before any step, so each edit pushes a step that the test later undoes and
    // redoes; the folder is made per test and removed by the destructor, errors ignored.
    PickNearestNodeTest() {
        folder = vorn::testing::uniqueTempFolder("vorn_pick");
        fs::create_directories(folder);
        bed.setUndoEnabled(true);
    }
    ~PickNearestNodeTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A 30 x 30 lattice 10 m apart, in a scrambled order, so that clicks
    // halfway between nodes tie between nodes far apart in the list.
    std::string writeLattice() {
        Shallow physics;
        Tin tin(physics);
        constexpr int kSide = 30;
        for (int k = 0; k < kSide * kSide; ++k) {
            // 487 shares no factor with 900, so k to s visits each of the 900 lattice points once,
            // scrambled: k 1 gives s 487, the node at (70, 160).
            const int s = (k * 487) % (kSide * kSide);
            const double x = (s % kSide) * 10.0, y = (s / kSide) * 10.0;
            tin.newNode(x, y)->setPosition(x, y, 100);
        }
        tin.commitNewNodes();
        const std::string path = (folder / "lattice.bed").string();
        EXPECT_EQ(writeTopographyFile(path, tin), "");
        return path;
    }

    // Clicks on nodes, halfway between them, at random and far outside. The
    // pick moves the current node, so the document picks after the scan.
    void expectPicksAsScan(const std::string& stage) {
        std::vector<std::pair<double, double>> clicks;
        // i runs -2, 1, ... 29 and j -2, 2, ... 30, 99 places in all, some outside the lattice;
        // each gives a click on a lattice point, one at a cell centre tying four nodes, one at an
        // edge midpoint tying two, and one off every tie.
        for (int i = -2; i < 32; i += 3)
            for (int j = -2; j < 32; j += 4) {
                clicks.emplace_back(i * 10.0, j * 10.0);
                clicks.emplace_back(i * 10.0 + 5, j * 10.0 + 5);
                clicks.emplace_back(i * 10.0 + 5, j * 10.0);
                clicks.emplace_back(i * 10.0 + 3.7, j * 10.0 + 1.1);
            }
        // Beside the places the edits below touch, where a stale answer would show.
        const std::vector<std::pair<double, double>> spots = {
            {55, 55},   {105, 100}, {50, 50},   {70, 70}, {120, 120}, {183.5, 177.25},
            {155, 145}, {205, 200}, {210, 210}, {65, 65}, {-20, 130}};
        // Eleven spots with five x and four y offsets each: 220 clicks.
        for (const auto& [x, y] : spots)
            for (const double dx : {-2.6, -0.7, 0.0, 1.3, 3.1})
                for (const double dy : {-1.9, 0.0, 0.4, 2.7}) clicks.emplace_back(x + dx, y + dy);
        // Three magnitudes of far click; at 1e300 a squared distance would pass the double range,
        // and the pick must still agree with the scan.
        for (double far : {1e4, 1e8, 1e300}) {
            clicks.emplace_back(far, 150);
            clicks.emplace_back(-far, -far);
        }
        for (const auto& [x, y] : clicks) {
            Node* want = testing::nearestNodeByScan(*bed.tin(), x, y);
            ASSERT_EQ(bed.pickNearestNode(x, y), want) << stage << ", click at " << x << ", " << y;
            // The pick must also leave its answer as the current node, which the steps below rely
            // on when they pick before editing.
            ASSERT_EQ(bed.currentNode(), want);
        }
    }

    fs::path folder;
    ScriptedPrompter user;
    // Declared after user, which it is built with, so members initialised in order give it a
    // prompter that already exists.
    CVorn_BedDoc bed{user};
};

TEST_F(PickNearestNodeTest, PicksAsTheScanAfterEveryEditUndoAndRedo) {
    ASSERT_TRUE(bed.onOpenDocument(writeLattice()));
    const std::vector<Step> steps = {
        {"Add Node between nodes", [](CTopoDoc& d) { d.addNodeAt(55, 55); }},
        {"Add Node on a tie", [](CTopoDoc& d) { d.addNodeAt(105, 100); }},
        {"New Node beside a node",
         [](CTopoDoc& d) {
             // The pick makes the node at (40, 40) current, and New Node then places its node
             // beside that one, near the clicked spot (50, 50).
             d.pickNearestNode(40, 40);
             d.newNodeBeside();
         }},
        {"Delete Node",
         [](CTopoDoc& d) {
             d.pickNearestNode(70, 70);
             d.deleteCurrentNode();
         }},
        {"Edit Node moves it",
         [](CTopoDoc& d) {
             // Moves the node picked near (120, 120) to (183.5, 177.25); the spots at both places
             // show whether the old place still answers.
             d.pickNearestNode(120, 120);
             d.showNodeDialog();
             d.nodeDialog().texts.x = "183.5";
             d.nodeDialog().texts.y = "177.25";
             d.applyNodeDialog();
             d.hideNodeDialog();
         }},
        {"Set Roughness", [](CTopoDoc& d) { static_cast<CVorn_BedDoc&>(d).setRoughness(0.3); }},
        {"Edit Node moves it back",
         [](CTopoDoc& d) {
             // (183, 177) picks the moved node; only x is changed, so it goes to (121.5, 177.25).
             d.pickNearestNode(183, 177);
             d.showNodeDialog();
             d.nodeDialog().texts.x = "121.5";
             d.applyNodeDialog();
             d.hideNodeDialog();
         }},
        {"Triangulate", [](CTopoDoc& d) { ASSERT_TRUE(d.triangulate()); }},
        {"Add Node into the triangles", [](CTopoDoc& d) { d.addNodeAt(155, 145); }},
        {"Add Node on a side", [](CTopoDoc& d) { d.addNodeAt(205, 200); }},
        {"Add Node at a node", [](CTopoDoc& d) { d.addNodeAt(210, 210); }},
        {"New Node into the triangles",
         [](CTopoDoc& d) {
             d.pickNearestNode(56, 56);  // the node added at (55, 55)
             d.newNodeBeside();
         }},
        {"Add Node outside", [](CTopoDoc& d) { d.addNodeAt(-20, 130); }},
    };
    expectPicksAsScan("opened");
    for (const Step& step : steps) {
        step.run(bed);
        expectPicksAsScan(std::string("after ") + step.name);
    }
    // Every step but Add Node at a node, which adds nothing.
    ASSERT_EQ(bed.undoStack().count(), steps.size() - 1);
    // Undo runs to the bottom of the stack and redo back to the top, checking the picks after
    // each, so every state the steps reached is checked twice more.
    for (int k = 1; bed.undoStack().canUndo(); ++k) {
        bed.undoStack().undo();
        expectPicksAsScan("after undo " + std::to_string(k));
    }
    for (int k = 1; bed.undoStack().canRedo(); ++k) {
        bed.undoStack().redo();
        expectPicksAsScan("after redo " + std::to_string(k));
    }
}

TEST_F(PickNearestNodeTest, PicksPendingNodesOfANewDocument) {
    bed.onNewDocument();
    // A new document holds no node, so the pick returns null.
    EXPECT_EQ(bed.pickNearestNode(0, 0), nullptr);
    // Forty nodes at residues mod 300; k 1 gives (37, 53).
    for (int k = 0; k < 40; ++k) bed.addNodeAt((k * 37) % 300, (k * 53) % 300);
    bed.pickNearestNode(100, 100);
    bed.newNodeBeside();
    expectPicksAsScan("nodes added to a new document");
    // The last two steps are taken back before the picks are checked again.
    bed.undoStack().undo();
    bed.undoStack().undo();
    expectPicksAsScan("two undone");
}

}  // namespace
}  // namespace vorn
