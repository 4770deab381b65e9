// The bed and ice editors' documents driven as their windows drive them, with
// scripted answers; flags and message texts are checked exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "model/IceNode.h"
#include "model/Segment.h"
#include "model/ShallowNode.h"
#include "model/TinValidation.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class TopoDocTest : public ::testing::Test {
protected:
    // Every test starts from a new, untitled bed document in its own folder.
    TopoDocTest() {
        folder = vorn::testing::uniqueTempFolder("vorn_topodoc");
        fs::create_directories(folder);
        bed.onNewDocument();
    }
    ~TopoDocTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A 4 x 4 grid of bed nodes, 10 m apart, written as a bed file.
    std::string writeGrid(const std::string& name) {
        Shallow physics;
        Tin tin(physics);
        // Rows j outer, columns i inner, so the file lists (0, 0), (10, 0), ... row by row, and
        // node (i, j) gets elevation 100 + i + j.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                Node* n = tin.newNode(i * 10.0, j * 10.0);
                n->setPosition(i * 10.0, j * 10.0, 100 + i + j);
            }
        tin.commitNewNodes();
        const std::string path = (folder / name).string();
        EXPECT_EQ(writeTopographyFile(path, tin), "");
        return path;
    }

    // Linear search by exact coordinates; the list still holds nodes marked kDeleted, so such a
    // node is found too.
    Node* nodeAt(CTopoDoc& doc, double x, double y) {
        for (Node* n : each<Node>(doc.tin()->nodes))
            if (n->x == x && n->y == y) return n;
        return nullptr;
    }

    fs::path folder;
    ScriptedPrompter user;
    CVorn_BedDoc bed{user};
};

TEST_F(TopoDocTest, NewOpenImportAndTheFlags) {
    EXPECT_EQ(bed.worldBox(), WorldBox{});  // (1000, 1000) to (3000, 3000)
    // A fresh document reports no file opened yet.
    EXPECT_FALSE(bed.fileOpened());
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    EXPECT_EQ(bed.tin()->nodes.count(), 16);
    EXPECT_TRUE(bed.fileOpened());
    EXPECT_FALSE(bed.modified());
    EXPECT_EQ(bed.title(), "grid.bed");

    bed.addNodeAt(5, 5);
    EXPECT_TRUE(bed.modified());
    user.answer(writeGrid("more.bed"));
    bed.importTopography();
    // 16 opened, 1 added and 16 imported make 33.
    EXPECT_EQ(bed.tin()->nodes.count(), 33);
    EXPECT_FALSE(bed.modified());     // import clears it
    EXPECT_TRUE(bed.saveModified());  // so closing does not ask
    // Neither the import nor the close check showed a message.
    EXPECT_EQ(user.messages().size(), 0u);

    bed.onNewDocument();
    EXPECT_EQ(bed.tin()->nodes.count(), 0);
    EXPECT_TRUE(bed.fileOpened());  // never cleared
    EXPECT_EQ(bed.worldBox(), WorldBox{});
    EXPECT_EQ(bed.title(), "Untitled");
    // A missing file fails and leaves the current document as it was.
    EXPECT_FALSE(bed.onOpenDocument((folder / "missing.bed").string()));
    EXPECT_EQ(bed.tin()->nodes.count(), 0);  // unchanged
}

TEST_F(TopoDocTest, SaveQuestionAndSaving) {
    bed.addNodeAt(1, 1);
    // Cancel at the save question refuses the close.
    user.answer(Answer::cancel);
    EXPECT_FALSE(bed.saveModified());
    EXPECT_EQ(user.messages().back(), "Would you like to save this .bed file?");
    const std::string saved = (folder / "saved.bed").string();
    // Yes, then the path for Save As, which asks because the document has no path yet.
    user.answer(Answer::yes).answer(saved);
    EXPECT_TRUE(bed.saveModified());  // Yes saves through Save As, always with a dialog
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(bed.modified());
    EXPECT_EQ(bed.path(), saved);
    // A second edit, then Save to the path recorded by Save As.
    bed.addNodeAt(2, 2);
    EXPECT_TRUE(bed.save());  // has a path: no dialog
    EXPECT_EQ(user.unanswered(), 0);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(TopoDocTest, TriangulateNeedsThreeNodesOffOneLine) {
    // Two nodes fail on the count alone, with their own message.
    bed.addNodeAt(0, 0);
    bed.addNodeAt(10, 0);
    EXPECT_FALSE(bed.triangulate());
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text, "Not enough nodes defined");
    EXPECT_EQ(user.shown()[0].caption, "Triangulation Error");
    EXPECT_EQ(user.shown()[0].icon, MessageIcon::error);
    EXPECT_FALSE(bed.triangulated());

    // A third node on the same line bounds no area: no triangle, and it says so.
    bed.addNodeAt(25, 0);
    EXPECT_FALSE(bed.triangulate());
    ASSERT_EQ(user.shown().size(), 2u);
    EXPECT_EQ(user.shown()[1].text, "All nodes lie on one straight line: no triangle can be made");
    EXPECT_EQ(user.shown()[1].caption, "Triangulation Error");
    EXPECT_FALSE(bed.triangulated());
    EXPECT_EQ(bed.tin()->triangles.count(), 0);
    EXPECT_EQ(bed.tin()->nodes.count(), 3);

    bed.addNodeAt(0, 10);
    ASSERT_TRUE(bed.triangulate());
    EXPECT_TRUE(bed.triangulated());
    // The retriangulated flag is read once: taking it clears it.
    EXPECT_TRUE(bed.takeRetriangulated());
    EXPECT_FALSE(bed.takeRetriangulated());
    // While triangulated, a node added with the mouse goes into the triangles.
    Node* inside = bed.addNodeAt(2, 2);
    EXPECT_EQ(bed.currentNode(), inside);
    // The four nodes give triangles (0, 0)-(10, 0)-(0, 10) and (10, 0)-(25, 0)-(0, 10); (2, 2)
    // lies in the first, which splits in three.
    EXPECT_EQ(bed.tin()->triangles.count(), 4);  // two, then one split in three
    EXPECT_TRUE(validate(*bed.tin()).empty());
    EXPECT_EQ(static_cast<ShallowNode*>(inside)->roughness, 0.1);
    // The node added into the triangles gets roughness 0.1 and elevation 100, the same values New
    // Node gives below.
    EXPECT_EQ(inside->z, 100.0);
}

TEST_F(TopoDocTest, NodeNavigationAndDeletion) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    // Far from every node: the nearest still wins; a tie goes to the earlier node.
    EXPECT_EQ(bed.pickNearestNode(1000, 1000), nodeAt(bed, 30, 30));
    // (5, 0) is 5 m from both (0, 0) and (10, 0); the file lists (0, 0) first.
    EXPECT_EQ(bed.pickNearestNode(5, 0), nodeAt(bed, 0, 0));
    Node* last = static_cast<Node*>(bed.tin()->nodes.last());
    bed.setCurrentNode(last);
    // Next from the last node wraps to the list's head.
    EXPECT_EQ(bed.nextNode(), bed.tin()->nodes.head());

    bed.setCurrentNode(last);
    Node* beside = bed.newNodeBeside();
    // last is (30, 30), so the new node lands at (40, 40) and is linked straight after it.
    EXPECT_EQ(beside->x, last->x + 10);
    EXPECT_EQ(beside->y, last->y + 10);
    EXPECT_EQ(beside->z, 100.0);
    EXPECT_EQ(static_cast<ShallowNode*>(beside)->roughness, 0.1);
    EXPECT_EQ(last->next, beside);

    Node* fixed = nodeAt(bed, 10, 10);
    fixed->status = kFixed;
    bed.setCurrentNode(fixed);
    // Cleared first, so the check below shows that the refused delete still marks the document
    // modified.
    bed.setModified(false);
    // A fixed node is not deleted; the call returns the node after it in the list.
    EXPECT_EQ(bed.deleteCurrentNode(), fixed->next);
    EXPECT_EQ(fixed->status, kFixed);  // refused, without a message
    EXPECT_TRUE(bed.modified());
    Node* floating = bed.currentNode();
    bed.deleteCurrentNode();
    // A deleted node stays in the list, marked kDeleted.
    EXPECT_EQ(floating->status, kDeleted);
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(TopoDocTest, NodeDialogStopsAtTheFirstBadField) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    Node* n = nodeAt(bed, 10, 20);
    bed.setCurrentNode(n);
    bed.showNodeDialog();
    EXPECT_EQ(bed.nodeDialog().texts.x, "10");
    // Bed fields are read roughness, x, y, elevation, code: y fails, so y, the
    // elevation and the code keep what the dialog was filled with.
    bed.nodeDialog().texts.parameter2 = "0.25";
    bed.nodeDialog().texts.x = "11.5";
    bed.nodeDialog().texts.y = "north";
    bed.nodeDialog().texts.parameter1 = "99";
    bed.nodeDialog().texts.code = "gauge";
    EXPECT_FALSE(bed.applyNodeDialog());
    EXPECT_EQ(user.messages().back(), "Please enter a number.");
    // The fields before the failing y were applied: roughness 0.25 and x 11.5, with workX
    // following x.
    EXPECT_EQ(static_cast<ShallowNode*>(n)->roughness, 0.25);
    EXPECT_EQ(n->x, 11.5);
    EXPECT_EQ(n->workX, 11.5);
    EXPECT_EQ(n->y, 20.0);
    // Node (10, 20) has i 1 and j 2, so it keeps the elevation 103 written by writeGrid.
    EXPECT_EQ(n->z, 103.0);
    EXPECT_EQ(n->comment(), nullptr);

    // With y fixed, every field applies, the elevation 99 and the code included.
    bed.nodeDialog().texts.y = "21";
    EXPECT_TRUE(bed.applyNodeDialog());
    EXPECT_EQ(n->y, 21.0);
    EXPECT_EQ(n->z, 99.0);
    EXPECT_STREQ(n->comment(), "gauge");
}

TEST_F(TopoDocTest, BreaklinesAndBoundaries) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    Node* a = nodeAt(bed, 0, 0);
    Node* b = nodeAt(bed, 30, 30);
    Node* c = nodeAt(bed, 0, 30);
    Node* d = nodeAt(bed, 30, 0);
    Segment* diagonal = bed.addBreaklineSegment(a, b);
    ASSERT_NE(diagonal, nullptr);
    // (0, 30) to (30, 0) crosses the diagonal at (15, 15), so it is refused, and only the diagonal
    // is pending.
    EXPECT_EQ(bed.addBreaklineSegment(c, d), nullptr);  // crosses it
    EXPECT_EQ(bed.tin()->newBreaklines.count(), 1);
    // (14, 16) lies nearest the diagonal, which is removed and handed back; the test then owns it
    // and deletes it.
    Segment* removed = bed.deleteNearestBreaklineSegment(14, 16);
    EXPECT_EQ(removed, diagonal);
    delete removed;
    // No breakline is left, so none is found.
    EXPECT_EQ(bed.deleteNearestBreaklineSegment(0, 0), nullptr);

    // Two boundary segments from (0, 0) through (30, 0) to (30, 30).
    bed.addBoundarySegment(a, d);
    bed.addBoundarySegment(d, b);
    EXPECT_EQ(bed.tin()->boundarySegments.count(), 2);
    bed.clearBoundaries();
    EXPECT_EQ(bed.tin()->boundarySegments.count(), 0);
}

// Save keeps what was drawn or deleted since the last Triangulate: reopened,
// the file holds what Triangulate would have kept, so triangulating the
// reopened file saves the same bytes as triangulating before saving.
TEST_F(TopoDocTest, SaveKeepsTheEditsNotYetTriangulated) {
    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    // Lists each segment by its two end points, formatted by std::to_string with six decimals.
    auto segmentsBetween = [](const ItemList& list) {
        std::vector<std::string> ends;
        for (const Segment* s : each<Segment>(list))
            ends.push_back(std::to_string(s->nodes[0]->x) + "," + std::to_string(s->nodes[0]->y) +
                           "-" + std::to_string(s->nodes[1]->x) + "," +
                           std::to_string(s->nodes[1]->y));
        return ends;
    };
    // Two breaklines drawn and kept; one ending at a node deleted later.
    ASSERT_NE(bed.addBreaklineSegment(nodeAt(bed, 0, 10), nodeAt(bed, 10, 20)), nullptr);
    ASSERT_NE(bed.addBreaklineSegment(nodeAt(bed, 10, 20), nodeAt(bed, 20, 20)), nullptr);
    // This third segment ends at (30, 10), which is deleted below, so the saved file must leave it
    // out.
    ASSERT_NE(bed.addBreaklineSegment(nodeAt(bed, 20, 0), nodeAt(bed, 30, 10)), nullptr);
    // A loop along the bottom, one of whose corners is deleted.
    bed.addBoundarySegment(nodeAt(bed, 0, 0), nodeAt(bed, 10, 0));
    bed.addBoundarySegment(nodeAt(bed, 10, 0), nodeAt(bed, 20, 0));
    bed.setCurrentNode(nodeAt(bed, 30, 10));
    bed.deleteCurrentNode();
    // (10, 0) is the middle corner of the boundary loop; once it is deleted, neither of its
    // segments is saved.
    bed.setCurrentNode(nodeAt(bed, 10, 0));
    bed.deleteCurrentNode();
    bed.setCurrentNode(nodeAt(bed, 30, 30));
    bed.deleteCurrentNode();
    const std::string saved = (folder / "edited.bed").string();
    ASSERT_TRUE(bed.onSaveDocument(saved));

    CVorn_BedDoc reopened(user);
    ASSERT_TRUE(reopened.onOpenDocument(saved));
    // 16 nodes less the three deleted.
    EXPECT_EQ(reopened.tin()->nodes.count(), 13);
    EXPECT_EQ(nodeAt(reopened, 30, 10), nullptr);
    EXPECT_EQ(nodeAt(reopened, 10, 0), nullptr);
    EXPECT_EQ(nodeAt(reopened, 30, 30), nullptr);
    const std::vector<std::string> drawn = {"0.000000,10.000000-10.000000,20.000000",
                                            "10.000000,20.000000-20.000000,20.000000"};
    EXPECT_EQ(segmentsBetween(reopened.tin()->breaklines), drawn);
    EXPECT_TRUE(reopened.tin()->boundarySegments.empty());

    // Triangulating commits the pending breaklines, after which both documents must save the same
    // bytes.
    ASSERT_TRUE(bed.triangulate());
    const std::string first = (folder / "first.bed").string();
    ASSERT_TRUE(bed.onSaveDocument(first));
    ASSERT_TRUE(reopened.triangulate());
    const std::string second = (folder / "second.bed").string();
    ASSERT_TRUE(reopened.onSaveDocument(second));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(first), bytes(second));
    // Triangulate kept the same two breaklines that the reopened file holds.
    EXPECT_EQ(segmentsBetween(bed.tin()->breaklines), drawn);
}

TEST_F(TopoDocTest, RoughnessEverywhereAndInARegion) {
    // On an empty TIN the value is kept for new nodes, and nothing is modified.
    user.answer("0").answer("0.5");
    bed.setRoughness();
    // 0 is below the 1e-06 bound and is refused with the range message; the 0.5 asked for next is
    // kept.
    EXPECT_EQ(user.messages().back(), "Please enter a number between 1e-06 and 1000000.");
    EXPECT_EQ(bed.currentRoughness, 0.5);
    EXPECT_FALSE(bed.modified());

    ASSERT_TRUE(bed.onOpenDocument(writeGrid("grid.bed")));
    // A triangle whose long side lies on x + y = 17.
    bed.beginRegion();
    bed.addRegionVertex(-5, -5);
    bed.addRegionVertex(22, -5);
    bed.addRegionVertex(-5, 22);
    ASSERT_NE(bed.closeRegion(), nullptr);
    user.answer("0.3");
    bed.setRoughness();
    bed.discardRegion();
    // Only nodes with x + y below 17 are inside: (0, 0) at 0, (10, 0) and (0, 10) at 10; (20, 0)
    // and (10, 10), at 20, are outside.
    int changed = 0;
    for (const Node* n : each<Node>(bed.tin()->nodes))
        changed += static_cast<const ShallowNode*>(n)->roughness == 0.3;
    EXPECT_EQ(changed, 3);  // (0,0), (10,0), (0,10)
    EXPECT_TRUE(bed.modified());
    // Cancel leaves the remembered roughness at the region's 0.3.
    user.cancel();
    bed.setRoughness();
    EXPECT_EQ(bed.currentRoughness, 0.3);
}

TEST_F(TopoDocTest, IceEditorDifferences) {
    ScriptedPrompter iceUser;
    CVorn_IceDoc ice(iceUser);
    ice.onNewDocument();
    ice.icePhysics.specificGravity = 0.9;
    ice.currentIceThickness = 2.5;
    Node* n = ice.addNodeAt(1, 2);
    EXPECT_EQ(n->z, 1.0);
    // The new node takes the current ice thickness.
    EXPECT_EQ(static_cast<IceNode*>(n)->thickness, 2.5);
    // 1.2 is refused by the 0-to-1 range, then 0.95 is taken.
    iceUser.answer("1.2").answer("0.95");
    ice.setGlobalIceProperties();
    EXPECT_EQ(iceUser.messages().back(), "Please enter a number between 0 and 1.");
    EXPECT_EQ(ice.icePhysics.specificGravity, 0.95);

    const std::string saved = (folder / "cover.ice").string();
    ASSERT_TRUE(ice.onSaveDocument(saved));
    ice.onNewDocument();
    // A new document resets the specific gravity to 0.92.
    EXPECT_EQ(ice.icePhysics.specificGravity, 0.92);
    ASSERT_TRUE(ice.onOpenDocument(saved));
    EXPECT_EQ(ice.icePhysics.specificGravity, 0.95);  // read with the file

    ice.addNodeAt(5, 5);
    // No at the save question closes without saving, and saveModified still returns true.
    iceUser.answer(Answer::no);
    EXPECT_TRUE(ice.saveModified());
    EXPECT_EQ(iceUser.messages().back(), "Would you like to save this .ice file?");
    iceUser.answer("-3");  // the ice value dialogs take any number
    // With no region drawn, the thickness goes to every node.
    ice.setIceThickness();
    for (const Node* node : each<Node>(ice.tin()->nodes))
        EXPECT_EQ(static_cast<const IceNode*>(node)->thickness, -3.0);
}

}  // namespace
}  // namespace vorn
