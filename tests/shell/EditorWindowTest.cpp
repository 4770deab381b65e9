// The editors' main window driving a real document: the example reach, the
// save question, the view's box, the readout and printing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "apps/shell/EditorWindow.h"
#include "model/Node.h"
#include "tests/PdfPages.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// The editor kind defaults to Bed; IceWindowTest passes Ice through the same constructor.
class EditorWindowTest : public vorn::testing::EditorWindowFixture {
protected:
    explicit EditorWindowTest(EditorKind kind = EditorKind::Bed)
        : EditorWindowFixture("editorwindow", kind) {}

    // Paints the view once, which fits the mapping to the window.
    void paint() {
        // grab() forces a paint even offscreen; the pixmap it returns is thrown away because only
        // the side effect on the mapping matters.
        window.show();
        (void)window.view().grab();
    }
    void moveTo(QPoint at) {
        // This is a button-less move whose global position comes from mapToGlobal. sendEvent
        // delivers it synchronously, so the status text has been updated by the time moveTo
        // returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), window.view().mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.view(), &move);
    }
};

TEST_F(EditorWindowTest, StartsUntitledAndTakesTheFileNameAfterOpen) {
    // Starting with no file names gives an untitled document whose triangulation exists but has no
    // nodes.
    ASSERT_TRUE(window.startUp({}));
    EXPECT_EQ(window.windowTitle(), "Untitled - Vorn_Bed");
    EXPECT_EQ(window.statusText(), "For Help, press F1");
    ASSERT_TRUE(window.document().tin());
    EXPECT_EQ(window.document().tin()->nodes.count(), 0);

    // A successful open renames the window and adds one entry to the recent-files list.
    ASSERT_TRUE(window.openDocument(reachCopy()));
    EXPECT_EQ(window.windowTitle(), "reach.bed - Vorn_Bed");
    EXPECT_GT(window.document().tin()->nodes.count(), 4000);
    EXPECT_EQ(settings.recentFiles().entries().size(), 1u);
}

TEST_F(EditorWindowTest, AFileThatCannotBeOpenedFailsStartUpWithAMessage) {
    // A file that cannot be opened makes startUp fail, reports exactly one message and records
    // nothing in the recent-files list.
    EXPECT_FALSE(window.startUp({QString::fromStdString((folder / "missing.bed").string())}));
    EXPECT_EQ(user.messages().size(), 1u);
    EXPECT_TRUE(settings.recentFiles().entries().empty());
}

TEST_F(EditorWindowTest, ClosingAfterAnEditAsksTheDocumentsSaveQuestion) {
    ASSERT_TRUE(window.startUp({reachCopy()}));
    window.show();
    // Adding a node marks the document modified, so closing must ask the save question.
    ASSERT_NE(window.document().addNodeAt(500050.0, 4999970.0), nullptr);

    // Cancel on the save question refuses the close and keeps the window visible. The answer "no"
    // on the next close lets it through.
    user.answer(Answer::cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages().front(), "Would you like to save this .bed file?");

    user.answer(Answer::no);
    EXPECT_TRUE(window.close());
}

TEST_F(EditorWindowTest, ZoomOutDoublesTheBoxAndScaleToFitBringsItBack) {
    ASSERT_TRUE(window.startUp({reachCopy()}));
    paint();
    // The fitted box is taken after a paint, because painting is what fits the mapping to the
    // window.
    const WorldBox fitted = window.mapping().box;
    const double width = fitted.xmax - fitted.xmin;
    const double centreX = (fitted.xmin + fitted.xmax) / 2;

    window.action(BedCommand::ZoomOut)->trigger();
    paint();
    const WorldBox out = window.mapping().box;
    // Zooming out doubles the box width about the same centre. The tolerance is one millionth of
    // the width.
    EXPECT_NEAR(out.xmax - out.xmin, 2 * width, width * 1e-6);
    EXPECT_NEAR((out.xmin + out.xmax) / 2, centreX, width * 1e-6);

    // Zoom In On Rectangle waits for the drag, its entry checked meanwhile.
    QAction* rectangle = window.action(BedCommand::ZoomOnRectangle);
    rectangle->trigger();
    EXPECT_TRUE(rectangle->isChecked());
    // Triggering the rectangle zoom only switches the view's mouse mode; no box changes until a
    // drag happens.
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::ZoomOnRectangle);

    // Scale To Fit restores the fitted box even while the rectangle zoom is still waiting for its
    // drag.
    window.action(BedCommand::ScaleToFit)->trigger();
    paint();
    EXPECT_NEAR(window.mapping().box.xmin, fitted.xmin, width * 1e-6);
    EXPECT_NEAR(window.mapping().box.xmax, fitted.xmax, width * 1e-6);
}

TEST_F(EditorWindowTest, ReadoutShowsPixelsBeforeDataAndTheElevationOverTheTriangulation) {
    ASSERT_TRUE(window.startUp({}));
    paint();
    moveTo({10, 20});
    // With no data loaded the readout gives plain integer pixel coordinates rather than world
    // values.
    EXPECT_EQ(window.statusText(), "x = 10, y = 20");

    ASSERT_TRUE(window.openDocument(reachCopy()));
    window.action(BedCommand::Triangulate)->trigger();
    paint();
    // Half-way between two neighbouring nodes lies inside the triangulation.
    Node* a = window.document().tin()->nodes.head()
                  ? static_cast<Node*>(window.document().tin()->nodes.head())
                  : nullptr;
    ASSERT_NE(a, nullptr);
    Node* b = static_cast<Node*>(a->next);
    const LogicalPoint logical =
        window.mapping().transform.worldToLogical((a->x + b->x) / 2, (a->y + b->y) / 2);
    // Logical units are turned into device pixels at dpi/1440 per unit, and y is negated because
    // logical y grows upward. For example, logical (1440, -2880) at 96 dpi gives pixel (96, 192).
    const QPoint device(logical.x * window.view().logicalDpiX() / 1440,
                        -logical.y * window.view().logicalDpiY() / 1440);
    moveTo(device);
    const QString text = window.statusText();
    // ", Bed Elevation = " is 18 characters long, so the number starts at at + 18.
    const qsizetype at = text.indexOf(", Bed Elevation = ");
    ASSERT_GE(at, 0) << text.toStdString();
    const double elevation = text.mid(at + 18).toDouble();
    // Two consecutive list nodes need not share an edge, so the interpolated elevation at their
    // midpoint can differ from their average; hence the tolerance of 1.0.
    EXPECT_NEAR(elevation, (a->z + b->z) / 2, 1.0) << text.toStdString();
}

TEST_F(EditorWindowTest, PrintingToPdfGivesOnePageAndLeavesTheViewAlone) {
    ASSERT_TRUE(window.startUp({reachCopy()}));
    paint();
    const WorldBox before = window.mapping().box;
    const fs::path pdf = folder / "reach.pdf";
    // An empty string from printToPdf means the write succeeded.
    ASSERT_EQ(window.printToPdf(pdf.string()), "");
    // The boxes are compared exactly: printing must not touch the on-screen mapping.
    EXPECT_EQ(window.mapping().box.xmin, before.xmin);
    EXPECT_EQ(window.mapping().box.ymax, before.ymax);

    const testing::PdfSummary written = testing::readPdfSummary(pdf);
    EXPECT_TRUE(written.isPdf);
    EXPECT_EQ(written.pages, 1);
}

TEST_F(EditorWindowTest, DisplaySwitchesAndContourRebuilds) {
    ASSERT_TRUE(window.startUp({reachCopy()}));
    QAction* triangulation = window.action(BedCommand::Triangulation);
    // The triangulation display starts off, and each trigger toggles it.
    EXPECT_FALSE(triangulation->isChecked());
    triangulation->trigger();
    EXPECT_TRUE(triangulation->isChecked());
    EXPECT_TRUE(window.scene().triangulation);
    window.action(BedCommand::Nodes)->trigger();
    // Nodes starts shown, so one trigger hides them.
    EXPECT_FALSE(window.scene().nodes);

    // No contour parameter: no contour lines are built.
    window.action(BedCommand::Triangulate)->trigger();
    // With contour parameter 0, triangulating builds no contour set at all.
    EXPECT_EQ(window.contours(), nullptr);
    // With one, Redraw builds them from the triangulated reach.
    window.scene().contourColour.contourParameter = 1;
    window.action(BedCommand::Redraw)->trigger();
    ASSERT_NE(window.contours(), nullptr);
    EXPECT_GT(window.contours()->contourSegments.count(), 0);
    // Choosing no parameter again keeps the lines built, only not drawn.
    window.scene().contourColour.contourParameter = 0;
    window.action(BedCommand::Redraw)->trigger();
    EXPECT_NE(window.contours(), nullptr);
}

TEST_F(EditorWindowTest, UndoAndRedoNameTheirStepsAndTheSavedStateAsksNothing) {
    ASSERT_TRUE(window.startUp({reachCopy()}));
    QAction* undo = window.action(FrameCommand::Undo);
    QAction* redo = window.action(FrameCommand::Redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo\tCtrl+Z");

    // Each undo step carries a name, which the Undo entry shows between "&Undo" and its shortcut.
    window.action(BedCommand::Triangulate)->trigger();
    ASSERT_TRUE(window.document().triangulated());
    const auto triangles = window.document().tin()->triangles.count();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Triangulate\tCtrl+Z");

    window.show();
    window.activateWindow();
    // Keyboard shortcuts reach the actions only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window.document().triangulated());
    // Undoing back to the state as opened clears the modified flag, and Undo disables because the
    // stack has nothing left before it.
    EXPECT_FALSE(window.document().modified());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Triangulate\tCtrl+Y");
    // Back at the file as opened: closing asks nothing.
    EXPECT_TRUE(window.document().saveModified());
    EXPECT_TRUE(user.messages().empty());

    // Ctrl+Shift+Z also redoes, even though the entry advertises Ctrl+Y.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window.document().triangulated());
    // Redo restores the same triangulation, checked by its triangle count.
    EXPECT_EQ(window.document().tin()->triangles.count(), triangles);
    EXPECT_TRUE(window.document().modified());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo\tCtrl+Y");
}

class IceWindowTest : public EditorWindowTest {
protected:
    IceWindowTest() : EditorWindowTest(EditorKind::Ice) {}
};

TEST_F(IceWindowTest, TheIceEditorsTextsDiffer) {
    ASSERT_TRUE(window.startUp({}));
    EXPECT_EQ(window.windowTitle(), "Untitled - Vorn_Ice");
    EXPECT_EQ(window.statusText(), "Ready");
    // The ice editor has its own version line and file filter, with filter entries separated by
    // '|' and the list ended by "||".
    EXPECT_EQ(window.info().versionLine, "Vorn_Ice Version 0.01");
    EXPECT_EQ(window.info().fileFilter(), "Vorn_Ice Files (*.ice)|*.ice||");
    EXPECT_FALSE(window.windowIcon().pixmap(64, 64).isNull());
}

TEST_F(EditorWindowTest, OpenOffersThePointFilesItReadsAfterTheTemplatesFiles) {
    ASSERT_TRUE(window.startUp({}));
    // The last shown prompt's detail carries the file dialog's filter: the editor's own files
    // first, then the point files it can read.
    window.action(FrameCommand::Open)->trigger();  // no answer: the dialog is cancelled
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back().detail,
              "Vorn_Bed Files (*.bed)|*.BED|Point Files (*.xyz;*.txt;*.csv;*.pts)|"
              "*.xyz;*.txt;*.csv;*.pts||");
}

}  // namespace
}  // namespace vorn::shell
