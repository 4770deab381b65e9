// The mesh generator's document driven as the window drives it, with scripted
// answers; every message is checked by its exact text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "MeshDocFixture.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/ModelInputRenumbering.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/TinValidation.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using testing::MeshDocFixture;
using testing::plane;

// Adds nothing to MeshDocFixture: the tests drive its `doc`, script the `user` prompter's answers,
// and write files under its `folder` with writeBed and buildMesh.
class MeshDocTest : public MeshDocFixture {};

TEST_F(MeshDocTest, OpenBedChecksTheFileType) {
    struct Case {
        std::string name;
        // openBed must return true exactly when this is empty, and then it must add no message.
        std::string message;  // empty: opens
    } cases[] = {
        {"upper.BED", ""},
        {"mesh.Msh",
         "Error opening .msh file!\nYou must open a .bed file first, then open a MSH file through "
         "the menu."},
        {"model.mvl",
         "Error opening .mvl file!\nYou must open a .bed file first, then open a MVL file through "
         "the menu."},
        {"notes.txt", "Unknown file type! File extension = txt\nYou must open a .bed file first."},
    };
    // "upper.BED" opens and "mesh.Msh" gets the .msh message, so the extension test ignores letter
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeBed(c.name);
        // Counting messages first lets each case check only the messages it adds.
        const std::size_t before = user.messages().size();
        EXPECT_EQ(doc.openBed(path), c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(user.messages().size(), before);
            EXPECT_TRUE(doc.bedOpened());
            ASSERT_TRUE(doc.bed());
            EXPECT_EQ(doc.bed()->nodes.count(), 441);
            // The base folder is compared as the bed's folder made absolute and lexically
            // normalised.
            EXPECT_EQ(doc.baseFolder(), fs::absolute(folder).lexically_normal().string());
            // The bed's loop became the boundary, and the view box fits the bed.
            ASSERT_TRUE(doc.boundary());
            EXPECT_EQ(doc.boundary()->boundarySegments.count(), 4);
            // The view box must reach past both x = 0 and x = 200, so it is wider than the 0 to
            // 200 span it is checked against.
            EXPECT_LT(doc.worldBox().xmin, 0.0);
            EXPECT_GT(doc.worldBox().xmax, 200.0);
        } else {
            ASSERT_EQ(user.messages().size(), before + 1);
            EXPECT_EQ(user.messages().back(), c.message);
        }
    }
    // A path through a folder that does not exist fails with the directory message, not with a
    // file-type message.
    EXPECT_FALSE(doc.openBed((folder / "missing" / "reach.bed").string()));
    EXPECT_EQ(user.messages().back(), "Error changing directories.");
}

// With no bed every command stops at its first missing input. Only triangulateMesh and smooth
// report that by returning false; the rest only show a message.
TEST_F(MeshDocTest, CommandsNeedABedAndABoundary) {
    doc.openMesh();
    doc.generateBoundaryNodesCommand();
    doc.uniformFill();
    EXPECT_FALSE(doc.triangulateMesh());
    EXPECT_FALSE(doc.smooth());
    doc.saveMesh();
    EXPECT_EQ(user.messages(),
              (std::vector<std::string>{
                  "Bed topography must be defined first!", "Bed mesh must be defined first.",
                  "Data mesh must be defined first.", "Boundary nodes must be generated first!",
                  "Mesh must be triangulated first.", "No mesh data to save!"}));
    // unanswered() counts questions asked with no scripted answer, so 0 means no command got as
    // far as asking.
    EXPECT_EQ(user.unanswered(), 0);
}

TEST_F(MeshDocTest, BoundaryNodesFillTriangulateAndSmooth) {
    ASSERT_TRUE(doc.openBed(writeBed("reach.bed")));
    // A spacing of 0 is rejected with a message before any boundary node is made.
    user.answer("0");
    doc.generateBoundaryNodesCommand();
    EXPECT_EQ(user.messages().back(), "Invalid spacing parameter.");
    user.answer("20");
    doc.generateBoundaryNodesCommand();
    // Sides of 160 m at 18 m: 9 intervals each.
    ASSERT_TRUE(doc.mesh());
    // Four sides of nine intervals give 36 segments, still pending in newBoundarySegments until
    // triangulation.
    EXPECT_EQ(doc.mesh()->newBoundarySegments.count(), 36);
    EXPECT_EQ(doc.boundaryNodesGenerated(), 1);
    // uniformFill asks the spacing first and then the angle; a negative angle is refused after the
    // spacing is accepted.
    user.answer("20").answer("-1");
    doc.uniformFill();
    EXPECT_EQ(user.messages().back(), "Invalid angle parameter.");
    user.answer("20").answer("0");
    doc.uniformFill();
    // Filled nodes wait in newNodes; the count is kept to check that triangulation moves every one
    // of them into nodes.
    const std::int32_t pending = doc.mesh()->newNodes.count();
    EXPECT_GT(pending, 36 + 40);

    ASSERT_TRUE(doc.triangulateMesh());
    EXPECT_EQ(doc.triangulated(), 1);
    EXPECT_EQ(doc.mesh()->nodes.count(), pending);
    // The 36 pending boundary segments are committed as the mesh's boundary.
    EXPECT_EQ(doc.mesh()->boundarySegments.count(), 36);
    EXPECT_TRUE(validate(*doc.mesh(), false).empty());
    // The fill must leave the worst inside triangle above 0.3, on the same index scale on which an
    // equilateral triangle scores about 0.866.
    EXPECT_GT(doc.minimumQI(), 0.3);
    ASSERT_NE(doc.worstTriangle(), nullptr);
    ASSERT_TRUE(doc.meshContours());
    // Every node took the bed's elevation.
    for (const Node* n : each<Node>(doc.mesh()->nodes)) EXPECT_NEAR(n->z, plane(n->x, n->y), 1e-4);

    // Nodes with status kDeleted stay in the list after smoothing, so only the others are held to
    // the bed's elevation.
    ASSERT_TRUE(doc.smooth());
    EXPECT_TRUE(validate(*doc.mesh(), false).empty());
    for (const Node* n : each<Node>(doc.mesh()->nodes)) {
        if (n->status != kDeleted) {
            EXPECT_NEAR(n->z, plane(n->x, n->y), 1e-4);
        }
    }

    const WorldBox before = doc.worldBox();
    // findWorstTriangle zooms in on that triangle, leaving a view box exactly half as wide as
    // before.
    EXPECT_TRUE(doc.findWorstTriangle());
    EXPECT_NEAR(doc.worldBox().width(), before.width() / 2, 1e-9);
}

TEST_F(MeshDocTest, ConditionsByAreaShareTheDischargeByLength) {
    buildMesh();
    // The bottom side of the mesh: 9 segments of 160/9 along y = 20.
    user.answer("100");
    // This rectangle spans x 10 to 190 and y 15 to 25, so it encloses only the bottom side at y =
    // 20.
    doc.setConditionInArea(10, 15, 190, 25, 1);
    int inflow = 0;
    for (const Segment* s : each<Segment>(doc.mesh()->boundarySegments)) {
        const auto* r = static_cast<const RivBound*>(s);
        if (r->code != 1) continue;
        ++inflow;
        // By area the stored value is discharge per length over the whole selection: 100 / 160 =
        // 0.625 on each of the nine segments.
        EXPECT_NEAR(r->value, 100.0 / 160.0, 1e-4);
    }
    EXPECT_EQ(inflow, 9);
    // By click, the whole discharge on the one segment nearest the click.
    user.answer("30");
    // The click at y = 181 is nearest the top side; with code 3 the segment stores 30 as given.
    doc.setConditionAt(100, 181, 3);
    user.answer("50");
    // The click at x = 21 picks one left-side segment. With code 1 it stores 50 over that
    // segment's length of 160 / 9, which is 2.8125.
    doc.setConditionAt(21, 100, 1);
    int outflow = 0;
    for (const Segment* s : each<Segment>(doc.mesh()->boundarySegments)) {
        const auto* r = static_cast<const RivBound*>(s);
        if (r->code == 3) {
            ++outflow;
            EXPECT_EQ(r->value, 30.0);
        }
        // A segment with both ends left of x = 21 lies on the left side at x = 20.
        if (r->code == 1 && s->nodes[0]->x < 21 && s->nodes[1]->x < 21) {
            EXPECT_NEAR(r->value, 50.0 / (160.0 / 9), 1e-9);
        }
    }
    EXPECT_EQ(outflow, 1);
    // A rectangle that selects nothing still asks, and changes nothing.
    user.cancel();
    doc.setConditionInArea(0, 0, 1, 1, 1);
    EXPECT_EQ(user.unanswered(), 0);
}

TEST_F(MeshDocTest, NoSegmentsBeforeTriangulatingAfterGeneration) {
    ASSERT_TRUE(doc.openBed(writeBed("reach.bed")));
    user.answer("20");
    doc.generateBoundaryNodesCommand();
    // Generated boundary nodes are only pending until triangulation, so the mesh has no committed
    // boundary segments to pick from.
    doc.setConditionAt(50, 50, 0);
    EXPECT_EQ(user.messages().back(),
              "No boundary segments.\nIf boundary nodes have been added, please triangulate!");
}

TEST_F(MeshDocTest, SavedMeshOpensAgainAndSaveWritesWhereItCameFrom) {
    buildMesh();
    const std::string saved = (folder / "first.msh").string();
    user.answer(saved);
    // After the save dialog, meshPath() holds the chosen name.
    doc.saveMesh();  // no mesh path yet: asks for a name
    EXPECT_EQ(doc.meshPath(), saved);
    const std::int32_t nodes = doc.mesh()->nodes.count();
    // Inside the loop the count is fixed by the nodes and the loop alone.
    auto insideTriangles = [](Tin& mesh) {
        int count = 0;
        // isActive() picks the inside triangles. Their count depends on the nodes and the loop
        // alone, unlike the total.
        for (const Triangle* t : each<Triangle>(mesh.triangles)) count += t->isActive();
        return count;
    };
    const int triangles = insideTriangles(*doc.mesh());

    ScriptedPrompter other;
    // A second document with its own prompter reads the file back, so none of doc's state carries
    // over.
    CVornMeshDoc reopened(other);
    ASSERT_TRUE(reopened.openBed((folder / "reach.bed").string()));
    other.answer(saved);
    reopened.openMesh();
    ASSERT_TRUE(reopened.mesh());
    const std::vector<std::string> messages = other.messages();
    // Opening reports two messages, the read counts first and then the totals.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Successfully read " + std::to_string(nodes) +
                               " points, 36 boundary segments, and 0 breakline segments");
    // Outside triangles count too; their number follows the new triangulation.
    EXPECT_EQ(messages[1], "Total nodes = " + std::to_string(nodes) + ", Total elements = " +
                               std::to_string(reopened.mesh()->triangles.count()));
    EXPECT_EQ(insideTriangles(*reopened.mesh()), triangles);
    // The window title is built from the opened file's name.
    EXPECT_EQ(reopened.windowTitle(), "first.msh - VornMesh");
    EXPECT_EQ(reopened.triangulated(), 1);
    EXPECT_EQ(reopened.boundaryNodesGenerated(), 1);

    // Save Mesh now writes to the opened file without asking.
    fs::remove(saved);
    reopened.saveMesh();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(other.unanswered(), 0);
}

// A survey of cross-sections whose outermost nodes are the loop: the rows are
// straight only to the millimetres the file holds, so thin triangles line the
// hull, and smoothed boundary nodes between loop vertices are written a
// rounding off the hull. The saved mesh still opens over its bed.
TEST_F(MeshDocTest, MeshOfABedWhoseSurveyEndsAtItsLoopOpensAgain) {
    Shallow physics;
    Tin survey(physics);
    constexpr int kColumns = 41, kRows = 21;
    std::vector<Node*> grid;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            // Each row drifts by 0.37 in x and each column by 0.11 in y, rounded to thousandths.
            // For i = 1, j = 1 this gives x = 500012.87 and y = 5000007.41, so the rows are only
            // nearly straight.
            const double x = std::round((500000.0 + i * 12.5 + j * 0.37) * 1000) / 1000;
            const double y = std::round((5000000.0 + j * 7.3 + i * 0.11) * 1000) / 1000;
            Node* n = survey.newNode(x, y);
            // Elevation rises 0.01 per column and 0.2 per row away from the middle row, j = 10.
            n->setPosition(x, y, 150 + 0.01 * i + 0.2 * std::abs(j - 10));
            grid.push_back(n);
        }
    survey.commitNewNodes();
    // Nodes were pushed row by row, so node (i, j) sits at index j * 41 + i.
    auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * kColumns + i)]; };
    std::vector<Node*> loop;
    // The four runs trace the rectangle counterclockwise: bottom, right side up, top, left side
    // down. Each run stops one short of its corner, so each corner appears once, in 40 + 20 + 40 +
    // 20 = 120 vertices.
    for (int i = 0; i < kColumns - 1; ++i) loop.push_back(at(i, 0));
    for (int j = 0; j < kRows - 1; ++j) loop.push_back(at(kColumns - 1, j));
    for (int i = kColumns - 1; i > 0; --i) loop.push_back(at(i, kRows - 1));
    for (int j = kRows - 1; j > 0; --j) loop.push_back(at(0, j));
    // Segment k + 1 joins vertex k to the next one, and the last vertex wraps back to the first.
    for (std::size_t k = 0; k < loop.size(); ++k)
        survey.boundarySegments.append(physics.makeBoundarySegment(
            static_cast<std::int32_t>(k + 1), loop[k], loop[(k + 1) % loop.size()], nullptr));
    const std::string bedPath = (folder / "edge.bed").string();
    // writeTopographyFile returns an empty string on success.
    ASSERT_EQ(writeTopographyFile(bedPath, survey), "");

    ASSERT_TRUE(doc.openBed(bedPath));
    user.answer("10");
    doc.generateBoundaryNodesCommand();
    user.answer("8").answer("0");
    doc.uniformFill();
    ASSERT_TRUE(doc.triangulateMesh());
    ASSERT_TRUE(doc.smooth());
    // Boundary nodes made from loop vertices sit exactly on them.
    for (const Node* n : each<Node>(doc.mesh()->nodes)) {
        // Only kFixed nodes are checked, and their coordinates must equal a loop vertex's exactly,
        // not just lie close to it.
        if (n->status != kFixed) continue;
        bool onVertex = false;
        for (const Node* v : loop) onVertex |= v->x == n->x && v->y == n->y;
        EXPECT_TRUE(onVertex) << "fixed node at " << n->x << ", " << n->y;
    }
    const std::string saved = (folder / "edge.msh").string();
    user.answer(saved);
    doc.saveMesh();

    ScriptedPrompter other;
    CVornMeshDoc reopened(other);
    ASSERT_TRUE(reopened.openBed(bedPath));
    other.answer(saved);
    reopened.openMesh();
    // If the mesh was discarded, the last message gives the reason in the failure output.
    ASSERT_TRUE(reopened.mesh()) << other.messages().back();
    EXPECT_EQ(reopened.mesh()->nodes.count(), doc.mesh()->nodes.count());
}

TEST_F(MeshDocTest, ModelInputSaveNumbersFromAPeripheralNodeWhenTheBoxIsTicked) {
    buildMesh();
    // A list that starts inside the square, far from its corners.
    Item* middle = doc.mesh()->nodes.at(doc.mesh()->nodes.count() / 2);
    doc.mesh()->nodes.unlink(middle);
    doc.mesh()->nodes.pushFront(middle);
    std::vector<Node*> listed;
    for (Node* n : each<Node>(doc.mesh()->nodes)) listed.push_back(n);
    auto order = [this] {
        std::vector<Node*> nodes;
        for (Node* n : each<Node>(doc.mesh()->nodes)) nodes.push_back(n);
        return nodes;
    };
    // Each run first restores the saved list order, so both start options renumber the same input.
    auto renumberFromListed = [&](NarrowBandStart start) {
        doc.mesh()->nodes.removeAll();
        for (Node* n : listed) doc.mesh()->nodes.append(n);
        renumberForNarrowBand(*doc.mesh(), start);
        return order();
    };
    const std::string written = (folder / "model.mvl").string();

    // `tick` answers the checkbox. The scripted answers are the file name, then the inflow
    // elevation 121.
    user.tick = true;
    user.answer(written).answer("121");
    // The return value counts the condition records written, and this mesh has none.
    EXPECT_EQ(doc.saveModelInput(), 0);
    EXPECT_EQ(user.option, "Number from a peripheral node");
    // The first dialog shows the box unticked.
    EXPECT_FALSE(user.shownChecked);
    EXPECT_TRUE(doc.numberFromPeripheralNode());
    const std::vector<Node*> saved = order();
    // The saved order matches a renumbering from a peripheral node and differs from one that
    // starts at the list's first node.
    EXPECT_EQ(renumberFromListed(NarrowBandStart::peripheralNode), saved);
    EXPECT_NE(renumberFromListed(NarrowBandStart::firstNode), saved);

    // The box comes back ticked; cleared, the list's first node starts again.
    user.tick = false;
    user.answer(written).answer("121");
    EXPECT_EQ(doc.saveModelInput(), 0);
    // The earlier tick is shown again, and clearing it turns the option off.
    EXPECT_TRUE(user.shownChecked);
    EXPECT_FALSE(doc.numberFromPeripheralNode());
}

TEST_F(MeshDocTest, ModelInputFileOpensAsAMeshAndSaveThenAsksForAName) {
    buildMesh();
    user.answer("50");
    doc.setConditionInArea(10, 15, 190, 25, 1);
    user.answer("120.5");
    doc.setConditionInArea(10, 175, 190, 185, 3);
    const std::string written = (folder / "model.mvl").string();
    user.answer(written).answer("0");
    // An inflow elevation of 0 is refused, with -1 returned and nothing counted.
    EXPECT_EQ(doc.saveModelInput(), -1);
    EXPECT_EQ(user.messages().back(), "Invalid inflow elevation.");
    user.answer(written).answer("121");
    EXPECT_EQ(doc.saveModelInput(), 2);  // one inflow and one outflow record

    ScriptedPrompter other;
    CVornMeshDoc reopened(other);
    ASSERT_TRUE(reopened.openBed((folder / "reach.bed").string()));
    other.answer(written);
    reopened.openModelInput();
    ASSERT_TRUE(reopened.mesh());
    ASSERT_EQ(other.messages().size(), 1u);  // no read counts for a model input file
    // rfind with position 0 returning 0 tests that the message starts with this text.
    EXPECT_EQ(other.messages()[0].rfind(
                  "Total nodes = " + std::to_string(doc.mesh()->nodes.count()) + ",", 0),
              0u);
    EXPECT_EQ(reopened.windowTitle(), "model.mvl - VornMesh");
    // "NULL" is the value meshPath() holds here, after opening a model input file.
    EXPECT_EQ(reopened.meshPath(), "NULL");
    int inflow = 0, outflow = 0;
    for (const Segment* s : each<Segment>(reopened.mesh()->boundarySegments)) {
        inflow += s->boundaryCode() == 1;
        outflow += s->boundaryCode() == 3;
    }
    // Each side set by area comes back as its nine segments.
    EXPECT_EQ(inflow, 9);
    EXPECT_EQ(outflow, 9);

    // Save Mesh has no mesh file to go back to, so it asks.
    other.cancel();
    reopened.saveMesh();
    EXPECT_EQ(other.shown().back().kind, ScriptedPrompter::Kind::saveFile);
    EXPECT_EQ(other.shown().back().detail, "Mesh Files (*.msh)|*.msh||");
}

TEST_F(MeshDocTest, AMeshOutsideTheBedIsDiscarded) {
    buildMesh();
    // Shift one node beyond the bed and save.
    Node* far = static_cast<Node*>(doc.mesh()->nodes.head());
    // (500, 500) lies beyond the bed, so a reopened mesh holding this node is checked against the
    // bed.
    far->setPosition(500, 500, 0);
    const std::string saved = (folder / "outside.msh").string();
    user.answer(saved);
    doc.saveMeshAs();

    user.answer(saved);
    doc.openMesh();
    // The mesh is dropped while the title still takes the file's name.
    EXPECT_FALSE(doc.mesh());
    EXPECT_EQ(user.messages().back(), "One or more mesh nodes are outside the defined topography");
    EXPECT_EQ(doc.windowTitle(), "outside.msh - VornMesh");
}

TEST_F(MeshDocTest, QuestionsBeforeClearingAndClosing) {
    buildMesh();
    // "no" keeps the mesh.
    user.answer(Answer::no);
    doc.clearMesh();
    EXPECT_TRUE(doc.mesh());
    EXPECT_EQ(user.messages().back(), "Do you want to clear the generated mesh?");

    // saveModified returns false on cancel and true on no.
    user.answer(Answer::cancel);
    EXPECT_FALSE(doc.saveModified());
    EXPECT_EQ(user.messages().back(), "Save Mesh?");
    user.answer(Answer::no);
    EXPECT_TRUE(doc.saveModified());

    user.answer("20");
    doc.uniformFill();  // asks the spacing, then the angle: cancelled
    // The one unanswered question is the angle.
    EXPECT_EQ(user.unanswered(), 1);
    user.answer(Answer::yes);
    // Clearing untriangulated nodes empties newNodes.
    doc.clearUntriangulatedNodes();
    EXPECT_EQ(doc.mesh()->newNodes.count(), 0);

    user.answer(Answer::yes);
    doc.clearMesh();
    EXPECT_FALSE(doc.mesh());
    EXPECT_EQ(doc.triangulated(), 0);
    EXPECT_TRUE(doc.saveModified());  // no mesh: nothing to ask

    // newDocument drops the bed and the boundary and sets the contour interval to 0.5.
    doc.newDocument();
    EXPECT_FALSE(doc.bed());
    EXPECT_FALSE(doc.boundary());
    EXPECT_EQ(doc.contourInterval(), 0.5);
}

}  // namespace
}  // namespace vorn
