/*
 * Tests the mesh generator's main window through its menu entries, Ctrl shortcuts and prompts,
 * with each test starting on a new untitled document made by the fixture's start-up. Answers are
 * queued on the scripted prompter `user` before a command is triggered, and the test then reads
 * back what the prompter showed and which messages appeared. The helpers build on one another:
 * `meshTheReach` opens the sample bed and runs Boundary Nodes, Uniform Fill and Triangulate
 * through `trigger`, and `picture` draws the view so that boxes, mappings and pixels can be read
 * afterwards. The tests cover captions, opening and saving, recent files, display toggles,
 * zooming, the status line, undo and redo, refinement and contour prompts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/MeshStatusLine.h"
#include "apps/shell/MeshWindow.h"
#include "model/Node.h"
#include "model/TinValidation.h"
#include "model/Triangle.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// The sample reach bed as a path string, used both as an answer to file prompts and as a start-up
// argument.
const std::string kReach = vorn::testing::kReachExample.string();

// The mesh generator's window, started on a new document.
class MeshWindowTest : public vorn::testing::MeshWindowFixture {
protected:
    // An empty argument list starts the window on a new document; a failed start-up is reported,
    // and the test body still runs.
    MeshWindowTest() : MeshWindowFixture("mesh_window") { EXPECT_TRUE(window->startUp({})); }

    // Checks that the entry exists and is enabled before triggering it, so a disabled command
    // fails the test instead of doing nothing unnoticed; a failed assertion returns only from this
    // helper.
    void trigger(CommandId command) {
        QAction* entry = window->action(command);
        ASSERT_NE(entry, nullptr) << describe(command);
        ASSERT_TRUE(entry->isEnabled()) << describe(command);
        entry->trigger();
    }
    // A key as the user presses it in the active window.
    void press(Qt::Key key) {
        // The shortcut only reaches the window's actions once the window is active, so the test
        // waits for that; the Control modifier is always added, so press(Qt::Key_B) sends Ctrl+B.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }
    // A mesh over the reach: boundary nodes every 20 m, a uniform fill of
    // 15 m at no angle, triangulated.
    void meshTheReach() {
        // The answers are queued in the order the prompts come: one spacing for Boundary Nodes,
        // then a spacing and an angle for Uniform Fill; unanswered() == 0 confirms that all three
        // were used.
        ASSERT_TRUE(openReach());
        user.answer(std::string("20"));
        trigger(MeshCommand::BoundaryNodes);
        user.answer(std::string("15")).answer(std::string("0"));
        trigger(MeshCommand::UniformFill);
        trigger(MeshCommand::Triangulate);
        ASSERT_EQ(user.unanswered(), 0);
        ASSERT_TRUE(window->document().mesh());
        ASSERT_TRUE(window->document().triangulated());
        ASSERT_TRUE(window->triangulationCurrent());
    }
    // Grabbing renders the view; converting to RGB32 gives both images one pixel format, so
    // pixel(x, y) values can be compared directly.
    QImage picture() {
        return window->view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(MeshWindowTest, CaptionNamesTheDocumentAfterNewAndAfterOpeningABed) {
    EXPECT_EQ(window->windowTitle(), "Untitled - VornMesh");
    ASSERT_TRUE(openReach());
    EXPECT_EQ(window->windowTitle(), "reach.bed - VornMesh");
    EXPECT_TRUE(window->document().bedOpened());
    trigger(FrameCommand::New);
    EXPECT_EQ(window->windowTitle(), "Untitled - VornMesh");
    EXPECT_FALSE(window->document().bed());
    EXPECT_TRUE(user.messages().empty());
}

// The first shown prompt must be the bed's open-file dialog, with the bed filter string.
TEST_F(MeshWindowTest, ControlBOpensABedAndControlCTheModelInputFile) {
    // Ctrl+B is the bed file's Open, although the Background entry shows it too.
    user.answer(kReach);
    press(Qt::Key_B);
    ASSERT_TRUE(window->document().bed());
    EXPECT_EQ(window->windowTitle(), "reach.bed - VornMesh");
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().front().kind, ScriptedPrompter::Kind::openFile);
    EXPECT_EQ(user.shown().front().detail, "Vorn_Bed Files (*.bed)|*.BED||");

    // Ctrl+C asks for a model input file; nothing is copied.
    user.cancel();
    // The queued cancel dismisses the model input file dialog that Ctrl+C shows, so only the
    // dialog's kind and filter are checked.
    press(Qt::Key_C);
    ASSERT_EQ(user.shown().back().kind, ScriptedPrompter::Kind::openFile);
    EXPECT_EQ(user.shown().back().detail, "Mesh Files (*.mvl)|*.mvl");
    EXPECT_EQ(user.unanswered(), 0);
}

TEST_F(MeshWindowTest, AFileThatIsNoBedIsRefusedWithTheDocumentsMessage) {
    // The file is refused with exactly one message, and neither the caption nor the recent file
    // list changes.
    EXPECT_FALSE(window->openDocument(QString::fromStdString((folder / "reach.msh").string())));
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages().front(),
              "Error opening .msh file!\nYou must open a .bed file first, then open a MSH file "
              "through the menu.");
    EXPECT_EQ(window->windowTitle(), "Untitled - VornMesh");
    EXPECT_TRUE(window->recentFileMenu()->files().isEmpty());
}

TEST_F(MeshWindowTest, AStartUpFileThatCannotBeOpenedFailsTheStartUp) {
    // A start-up file that cannot be opened makes startUp return false after one message; the same
    // window then starts with the reach bed.
    const std::string missing = (folder / "missing.bed").string();
    EXPECT_FALSE(window->startUp({QString::fromStdString(missing)}));
    EXPECT_EQ(user.messages().size(), 1u);
    EXPECT_FALSE(window->document().bed());
    EXPECT_TRUE(window->startUp({QString::fromStdString(kReach)}));
    EXPECT_TRUE(window->document().bed());
}

TEST_F(MeshWindowTest, AMeshFileNamesTheWindowAndIsSavedWhereItCameFrom) {
    meshTheReach();
    // Saving the mesh leaves the caption on the bed; reopening the same path with Ctrl+M renames
    // the window after the mesh file and reports two messages.
    const std::string saved = (folder / "reach.msh").string();
    user.answer(saved);
    trigger(MeshCommand::SaveMeshAs);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(window->windowTitle(), "reach.bed - VornMesh");

    user.answer(saved);
    press(Qt::Key_M);
    ASSERT_TRUE(window->document().mesh());
    EXPECT_EQ(window->windowTitle(), "reach.msh - VornMesh");
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_EQ(user.messages()[0].rfind("Successfully read ", 0), 0u);
    EXPECT_EQ(user.messages()[1].rfind("Total nodes = ", 0), 0u);
    // The scene draws the mesh just read, not the one it replaced.
    EXPECT_EQ(window->scene().mesh, window->document().mesh());

    // Ctrl+S writes back to the file that was opened, without asking.
    fs::remove(saved);
    const std::size_t asked = user.shown().size();
    press(Qt::Key_S);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(user.shown().size(), asked);
}

TEST_F(MeshWindowTest, TheRecentFileListKeepsTheLastThreeBeds) {
    QStringList opened;
    // Five copies are opened in turn; prepending keeps the newest first, so mid(0, 3) is reach5,
    // reach4, reach3.
    for (int i = 1; i <= 5; ++i) {
        const fs::path copy = folder / ("reach" + std::to_string(i) + ".bed");
        fs::copy_file(kReach, copy);
        ASSERT_TRUE(window->openDocument(QString::fromStdString(copy.string())));
        opened.prepend(QString::fromStdString(copy.string()));
    }
    EXPECT_EQ(window->recentFileMenu()->files(), opened.mid(0, 3));
    EXPECT_EQ(window->recentFileMenu()->fileActions().size(), 3);
    // The settings are flushed so that a separate QSettings reading the ini file sees the list;
    // only three keys containing "File" may remain.
    settings->flush();
    QSettings stored(QString::fromStdString((folder / "settings.ini").string()),
                     QSettings::IniFormat);
    const QStringList keys = stored.allKeys().filter("File");
    EXPECT_EQ(keys.size(), 3) << keys.join(", ").toStdString();
}

TEST_F(MeshWindowTest, DisplayTogglesFlipTheirSwitchCheckTheirEntryAndRedraw) {
    meshTheReach();
    // Each row names a command, a pointer to the display flag it flips in the scene's options, and
    // that flag's starting value.
    struct Toggle {
        MeshCommand command;
        bool MeshDisplayOptions::*shown;
        bool initially;
    };
    const Toggle toggles[] = {
        {MeshCommand::Nodes, &MeshDisplayOptions::meshNodes, true},
        {MeshCommand::Breaklines, &MeshDisplayOptions::meshBreaklines, true},
        {MeshCommand::Mesh, &MeshDisplayOptions::mesh, true},
        {MeshCommand::GeneratedContours, &MeshDisplayOptions::meshContours, false},
        {MeshCommand::LargeDifferences, &MeshDisplayOptions::largeDifferences, false},
    };
    // Each toggle must flip both the scene's flag and its entry's check mark from the starting
    // value.
    for (const Toggle& toggle : toggles) {
        QAction* entry = window->action(toggle.command);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(window->scene().options.*toggle.shown, toggle.initially)
            << describe(toggle.command);
        EXPECT_EQ(entry->isChecked(), toggle.initially) << describe(toggle.command);
        trigger(toggle.command);
        EXPECT_EQ(window->scene().options.*toggle.shown, !toggle.initially)
            << describe(toggle.command);
        EXPECT_EQ(entry->isChecked(), !toggle.initially) << describe(toggle.command);
    }
    // The mesh's edges disappear from the picture at once.
    window->displayOptions() = MeshDisplayOptions{};
    window->displayOptions().meshNodes = false;
    window->view().redraw();
    const QImage withMesh = picture();
    trigger(MeshCommand::Mesh);
    const QImage withoutMesh = picture();
    int differ = 0;
    for (int y = 0; y < withMesh.height(); ++y)
        for (int x = 0; x < withMesh.width(); ++x)
            differ += withMesh.pixel(x, y) != withoutMesh.pixel(x, y);
    EXPECT_GT(differ, 500);
}

TEST_F(MeshWindowTest, ZoomOutDoublesTheDocumentsBoxAboutItsCentre) {
    ASSERT_TRUE(openReach());
    // Each picture() draws the view before the document's box is read.
    picture();
    const WorldBox before = window->document().worldBox();
    trigger(MeshCommand::ZoomOut);
    picture();
    const WorldBox after = window->document().worldBox();
    EXPECT_FALSE(window->mapping().fit);
    // The tolerances scale with the box: for a box 1000 m wide, the centre must stay within 0.001
    // m and the width must become 2000 m within 0.001 m.
    EXPECT_NEAR(after.centreX(), before.centreX(), 1e-6 * before.width());
    EXPECT_NEAR(after.centreY(), before.centreY(), 1e-6 * before.height());
    EXPECT_NEAR(after.width(), 2 * before.width(), 1e-6 * before.width());
    EXPECT_NEAR(after.height(), 2 * before.height(), 1e-6 * before.height());
    // Scale to Fit brings the bed back.
    trigger(MeshCommand::ScaleToFit);
    picture();
    EXPECT_NEAR(window->document().worldBox().width(), before.width(), 1e-6 * before.width());
}

TEST_F(MeshWindowTest, FindWorstTriangleZoomsTheViewOntoIt) {
    meshTheReach();
    picture();
    const WorldBox before = window->document().worldBox();
    trigger(MeshCommand::FindWorstTriangle);
    picture();
    // The document moved its box; the view shows that box, no longer fitting.
    const WorldBox after = window->document().worldBox();
    EXPECT_FALSE(window->mapping().fit);
    // The worst triangle's box is half the previous one in each direction and is centred on that
    // triangle's centroid, which interpolateCentroid writes into the scratch node.
    EXPECT_NEAR(after.width(), before.width() / 2, 1e-6 * before.width());
    EXPECT_NEAR(after.height(), before.height() / 2, 1e-6 * before.height());
    Node centroid(0, 0, 0, 0);
    window->document().worstTriangle()->interpolateCentroid(&centroid);
    EXPECT_NEAR(after.centreX(), centroid.x, 1e-6 * before.width());
    EXPECT_NEAR(after.centreY(), centroid.y, 1e-6 * before.height());
}

TEST_F(MeshWindowTest, TheStatusLineReadsTheBedUnderThePointer) {
    // Before a bed is open the pointer's pixel position is shown.
    QTest::mouseMove(&window->view(), QPoint(40, 30));
    // Without a bed the status line shows the device pixel position as it is.
    EXPECT_EQ(window->statusText(), "x = 40, y = 30");

    ASSERT_TRUE(openReach());
    picture();
    // The centre of a bed triangle, where the bed is the mean of its corners.
    const auto* triangle = static_cast<const Triangle*>(window->document().bed()->triangles.head());
    // The centroid and its bed height are the means of the three corners, since a plane through
    // the corners passes through their mean.
    WorldPoint at;
    double z = 0.0;
    for (const Node* corner : triangle->nodes) {
        at.x += corner->x / 3;
        at.y += corner->y / 3;
        z += corner->z / 3;
    }
    // The readout of the view is the document's at the pointer's world position.
    const QPoint device(200, 150);
    QTest::mouseMove(&window->view(), device);
    // The expected readout comes from the same function at the view's world mapping of the device
    // point, so the test does not depend on where that pixel lands on the bed.
    const std::string expected =
        meshStatusLine(window->document(), window->view().toWorld(device), true);
    EXPECT_EQ(window->statusText().toStdString(), expected);
    EXPECT_EQ(expected.rfind("x = ", 0), 0u) << expected;

    // Without a mesh: no nodes, and the mesh's difference is from 0.
    char text[200];
    std::snprintf(text, sizeof text,
                  "x = %.5f, y = %.5f, z = %.5f, dz = %.5f, # nodes = 0, QI = 0.00000000", at.x,
                  at.y, z, -z);
    EXPECT_EQ(meshStatusLine(window->document(), at, true), text);
    std::snprintf(text, sizeof text, "x = %.5f, y = %.5f, z = %.5f, # nodes = 0, QI = 0.00000000",
                  at.x, at.y, z);
    EXPECT_EQ(meshStatusLine(window->document(), at, false), text);
    // Off the map: the coordinates read 0, and so does the bed there.
    EXPECT_EQ(meshStatusLine(window->document(), {-5.0, 2e8}, true),
              "x = 0.00000, y = 0.00000, z = 0.00000, # nodes = 0, QI = 0.00000000");
}

TEST_F(MeshWindowTest, TriangulateAndSmoothAreOfferedInTurn) {
    // Before any bed, Triangulate is off and Smooth is on; boundary nodes reverse this, and
    // triangulating reverses it again.
    QAction* triangulate = window->action(MeshCommand::Triangulate);
    QAction* smooth = window->action(MeshCommand::Smooth);
    EXPECT_FALSE(triangulate->isEnabled());
    EXPECT_TRUE(smooth->isEnabled());
    ASSERT_TRUE(openReach());
    user.answer(std::string("20"));
    trigger(MeshCommand::BoundaryNodes);
    EXPECT_FALSE(window->triangulationCurrent());
    EXPECT_TRUE(triangulate->isEnabled());
    EXPECT_FALSE(smooth->isEnabled());
    trigger(MeshCommand::Triangulate);
    EXPECT_TRUE(window->triangulationCurrent());
    EXPECT_FALSE(triangulate->isEnabled());
    EXPECT_TRUE(smooth->isEnabled());
    EXPECT_GT(window->document().mesh()->triangles.count(), 0);
    // The mouse-mode entries are offered; each checks what it needs when chosen.
    EXPECT_TRUE(window->action(MeshCommand::AddFloatingNode)->isEnabled());
}

TEST_F(MeshWindowTest, UndoTakesBackTriangulateWithItsMenuStateAndRedoBringsItAgain) {
    QAction* undo = window->action(FrameCommand::Undo);
    QAction* redo = window->action(FrameCommand::Redo);
    EXPECT_FALSE(undo->isEnabled());
    meshTheReach();
    const auto triangles = window->document().mesh()->triangles.count();
    // The undo entry's text carries the name of the last step and its shortcut.
    EXPECT_EQ(undo->text(), "&Undo Triangulate\tCtrl+Z");
    press(Qt::Key_Z);
    EXPECT_FALSE(window->triangulationCurrent());
    EXPECT_FALSE(window->document().triangulated());
    EXPECT_TRUE(window->action(MeshCommand::Triangulate)->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Uniform Fill\tCtrl+Z");
    EXPECT_EQ(redo->text(), "&Redo Triangulate\tCtrl+Y");
    press(Qt::Key_Y);
    EXPECT_TRUE(window->triangulationCurrent());
    EXPECT_EQ(window->document().mesh()->triangles.count(), triangles);
    EXPECT_TRUE(window->action(MeshCommand::Smooth)->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Saved, then undone and redone back to the saved state: closing asks nothing.
    user.answer((folder / "reach.msh").string());
    trigger(FrameCommand::Save);
    EXPECT_FALSE(window->document().isModified());
    trigger(FrameCommand::Undo);
    EXPECT_TRUE(window->document().isModified());
    trigger(FrameCommand::Redo);
    // After being redone back to the saved state, the document is unmodified, so closing shows no
    // message.
    const std::size_t shown = user.messages().size();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(user.messages().size(), shown);
}

TEST_F(MeshWindowTest, RefineToQualityAsksItsFormAndTellsWhatItDid) {
    QAction* refine = window->action(MeshCommand::RefineToQuality);
    ASSERT_NE(refine, nullptr);
    ASSERT_TRUE(openReach());
    user.answer(std::string("20"));
    trigger(MeshCommand::BoundaryNodes);
    EXPECT_FALSE(refine->isEnabled());
    trigger(MeshCommand::Triangulate);
    EXPECT_TRUE(refine->isEnabled());
    const std::int32_t nodes = window->document().mesh()->nodes.count();
    const std::size_t before = user.shown().size();
    // A quality index of 0.9 is beyond the best there is: refused, and asked again.
    user.answer(std::string("0.9"))
        .answer(std::string("0.3"))
        .answer(std::string("0"))
        .answer(Answer::yes);
    trigger(MeshCommand::RefineToQuality);
    const std::vector<ScriptedPrompter::Shown>& shown = user.shown();
    ASSERT_GE(shown.size(), before + 5);
    EXPECT_EQ(shown[before].caption, "Refine to Quality");
    EXPECT_EQ(shown[before].text, "Minimum quality index (0.0 - 0.866)");
    EXPECT_EQ(shown[before].detail, "0.3");
    EXPECT_EQ(shown[before + 1].icon, MessageIcon::warning);
    EXPECT_EQ(shown[before + 2].text, "Minimum quality index (0.0 - 0.866)");
    EXPECT_EQ(shown[before + 2].detail, "0.9");
    EXPECT_EQ(shown[before + 3].text, "Largest triangle area (0 for none)");
    EXPECT_EQ(shown[before + 3].detail, "0");
    EXPECT_EQ(shown[before + 4].text, "Boundary and breakline segments may be split?");
    EXPECT_GT(window->document().mesh()->nodes.count(), nodes);
    // validate returns a list of problems, and the refined mesh must have none.
    EXPECT_TRUE(validate(*window->document().mesh(), false).empty());
    EXPECT_EQ(user.messages().back().rfind("Nodes added: ", 0), 0u) << user.messages().back();
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(MeshWindowTest, RefineToQualityCancelledChangesNothing) {
    ASSERT_TRUE(openReach());
    user.answer(std::string("20"));
    trigger(MeshCommand::BoundaryNodes);
    trigger(MeshCommand::Triangulate);
    const std::int32_t nodes = window->document().mesh()->nodes.count();
    const std::size_t messages = user.messages().size();
    // The cancel falls on the area prompt, after the quality was accepted, so no node is added and
    // no message is shown.
    user.answer(std::string("0.3")).cancel();
    trigger(MeshCommand::RefineToQuality);
    EXPECT_EQ(window->document().mesh()->nodes.count(), nodes);
    EXPECT_EQ(user.messages().size(), messages);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(MeshWindowTest, SetContourIntervalRebuildsTheContoursWithTheEnteredValue) {
    ASSERT_TRUE(openReach());
    // The interval prompt offers 0.5 as its default; entering 0.25 replaces the contour set, and
    // the scene must point at the new one.
    const ContourSet* before = window->document().bedContours();
    user.answer(std::string("0.25"));
    trigger(MeshCommand::SetContourInterval);
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back().caption, "Contour Display");
    EXPECT_EQ(user.shown().back().text, "Input desired contour interval");
    EXPECT_EQ(user.shown().back().detail, "0.500000");
    EXPECT_DOUBLE_EQ(window->document().contourInterval(), 0.25);
    EXPECT_NE(window->document().bedContours(), before);
    EXPECT_EQ(window->scene().bedContours, window->document().bedContours());
}

}  // namespace
}  // namespace vorn::shell
