// Mesh Quality in the mesh generator's window: the dialog shows the report of
// the document's mesh, and a click on a worst triangle moves the view to it.
#include <gtest/gtest.h>

#include <QAction>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include "apps/shell/MeshWindow.h"
#include "apps/shell/QualityHistogram.h"
#include "apps/shell/QualityReportDialog.h"
#include "meshgen/QualityReport.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

// The fixture starts the mesh window with an empty argument list and expects start-up to succeed.
// Its trigger() asserts that the menu entry exists and is enabled before firing it, so a command
// that has been wrongly disabled fails the test and is not silently skipped.
class QualityReportDialogTest : public vorn::testing::MeshWindowFixture {
protected:
    QualityReportDialogTest() : MeshWindowFixture("quality_dialog") {
        EXPECT_TRUE(window->startUp({}));
    }
    void trigger(CommandId command) {
        QAction* entry = window->action(command);
        ASSERT_NE(entry, nullptr) << describe(command);
        ASSERT_TRUE(entry->isEnabled()) << describe(command);
        entry->trigger();
    }
};

TEST_F(QualityReportDialogTest, ShowsTheMeshFiguresAndAClickedTriangleMovesTheView) {
    QAction* quality = window->action(MeshCommand::MeshQuality);
    ASSERT_NE(quality, nullptr);
    EXPECT_FALSE(quality->isEnabled());  // no mesh
    // Each command that prompts takes its answers from the scripted prompter, queued just before
    // it in the order the command asks for them. Mesh Quality stays disabled until the mesh is
    // triangulated.
    ASSERT_TRUE(openReach());
    user.answer(std::string("20"));
    trigger(MeshCommand::BoundaryNodes);
    EXPECT_FALSE(quality->isEnabled());  // boundary nodes, not yet triangulated
    user.answer(std::string("15")).answer(std::string("0"));
    trigger(MeshCommand::UniformFill);
    trigger(MeshCommand::Triangulate);
    ASSERT_TRUE(quality->isEnabled());

    // The expected report is built by makeQualityReport from the same mesh, so every figure in the
    // dialog is checked against that function's output. Asserting exactly ten worst triangles
    // makes the row count and the third-row click below meaningful.
    const QualityReport expected = makeQualityReport(*window->document().mesh());
    ASSERT_GT(expected.elements, 0);
    ASSERT_EQ(expected.worst.size(), 10u);
    const RatedTriangle& third = expected.worst[2];
    const WorldBox before = window->mapping().box;

    bool seen = false;
    // The callback runs once the command opens its modal dialog. `seen` proves that it ran,
    // because a dialog that never opens would otherwise pass unnoticed.
    vorn::testing::ModalAnswer modal([&](QWidget* shown) {
        seen = true;
        // Closed whatever fails below, so that the command returns.
        const auto close = qScopeGuard([shown] { shown->close(); });
        auto* dialog = qobject_cast<QualityReportDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Mesh Quality");
        EXPECT_EQ(dialog->figure("elements"), QString::number(expected.elements));
        EXPECT_EQ(dialog->figure("nodes"), QString::number(expected.nodes));
        // The QI figures are compared as text with four decimals, so the dialog must format them
        // exactly this way.
        EXPECT_EQ(dialog->figure("minimumQI"), QString::number(expected.minimumQI, 'f', 4));
        EXPECT_EQ(dialog->figure("medianQI"), QString::number(expected.medianQI, 'f', 4));
        EXPECT_EQ(dialog->figure("band"), QString::number(expected.band));
        EXPECT_EQ(dialog->histogram()->counts(), expected.histogram);
        QTreeWidget* list = dialog->worstList();
        ASSERT_EQ(list->topLevelItemCount(), 10);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QString::number(third.number));

        // The click needs real geometry, so the dialog must be exposed before visualItemRect can
        // be trusted. x = 8 lies in the first column of the third row.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QRect row = list->visualItemRect(list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(8, row.center().y()));
    });
    trigger(MeshCommand::MeshQuality);
    ASSERT_TRUE(seen);

    // The view is centred on the clicked triangle and zoomed in to it.
    const WorldBox& after = window->mapping().box;
    // The tolerance scales with the view, so the check holds whatever the zoom level is.
    EXPECT_NEAR(after.centreX(), third.centroidX, 1e-6 * after.width());
    EXPECT_NEAR(after.centreY(), third.centroidY, 1e-6 * after.height());
    EXPECT_LT(after.width(), before.width() / 4);
    // No messages means the click raised no prompt.
    EXPECT_TRUE(user.messages().empty());
}

}  // namespace
}  // namespace vorn::shell
