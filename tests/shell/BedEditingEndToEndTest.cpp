// The bed editor edited by clicks as a person would, on the example reach:
// nodes added, a breakline drawn, the loops drawn anew, a region's roughness
// set, then triangulated and saved. The command line must read the file with
// the counts the clicks made, triangulate it with its loops cleanly, and the
// same clicks must write the same bytes again.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/shell/EditorWindow.h"
#include "tests/shell/EndToEnd.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::fileContents;
using vorn::testing::kReachExample;
using vorn::testing::runVorn;

class BedEditingEndToEndTest : public vorn::testing::EditorWindowFixture {
protected:
    BedEditingEndToEndTest() : EditorWindowFixture("bedediting") {}

    QPoint pixelOf(double x, double y) {
        const LogicalPoint logical = window.mapping().transform.worldToLogical(x, y);
        return {static_cast<int>(std::lround(logical.x * window.view().logicalDpiX() / 1440.0)),
                static_cast<int>(std::lround(-logical.y * window.view().logicalDpiY() / 1440.0))};
    }
    void clickAt(QPoint at) {
        QTest::mousePress(&window.view(), Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), window.view().mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.view(), &move);
        QTest::mouseRelease(&window.view(), Qt::LeftButton, {}, at);
    }
    void click(double x, double y) { clickAt(pixelOf(x, y)); }

    // Opens a fresh copy of the reach and edits it by clicks; saves it to `saved`.
    void editAndSave(const fs::path& saved) {
        const fs::path reach = folder / "reach.bed";
        fs::remove(reach);
        fs::copy_file(kReachExample, reach);
        ASSERT_TRUE(window.openDocument(QString::fromStdString(reach.string())));
        (void)window.view().grab();
        window.action(BedCommand::Triangulate)->trigger();
        window.action(BedCommand::ClearAllBoundaries)->trigger();

        // Three nodes in the floodplain north-west of the river.
        window.action(BedCommand::AddNodes)->trigger();
        for (const auto& [x, y] :
             {std::pair{500380.0, 5000420.0}, {500405.0, 5000455.0}, {500390.0, 5000560.0}})
            click(x, y);
        // A breakline through three picked nodes: two segments.
        window.action(BedCommand::AddNodes)->trigger();
        window.action(BedCommand::DefineBreakline)->trigger();
        for (const auto& [x, y] :
             {std::pair{499985.0, 5000430.0}, {500020.0, 5000500.0}, {500050.0, 5000570.0}})
            click(x, y);
        window.action(BedCommand::EditNodes)->trigger();
        // The exterior loop counter-clockwise, the island clockwise.
        window.action(BedCommand::DefineExteriorBoundary)->trigger();
        for (const auto& [x, y] : {std::pair{499950.0, 5000400.0},
                                   {500450.0, 5000400.0},
                                   {500450.0, 5000610.0},
                                   {499950.0, 5000610.0},
                                   {499950.0, 5000400.0}})
            click(x, y);
        EXPECT_EQ(window.view().mouseMode().id(), ModeId::Idle);
        window.action(BedCommand::DefineInteriorBoundary)->trigger();
        for (const auto& [x, y] : {std::pair{500110.0, 5000450.0},
                                   {500110.0, 5000550.0},
                                   {500300.0, 5000550.0},
                                   {500300.0, 5000450.0},
                                   {500110.0, 5000450.0}})
            click(x, y);
        // The roughness of the nodes round the added ones, closed on the first vertex.
        window.action(BedCommand::SetRoughnessByRegion)->trigger();
        const QPoint first = pixelOf(500340, 5000410);
        clickAt(first);
        click(500440, 5000410);
        click(500440, 5000590);
        click(500340, 5000590);
        user.answer("0.33");
        clickAt(first + QPoint(2, 1));
        EXPECT_EQ(window.view().mouseMode().id(), ModeId::Idle);

        window.action(BedCommand::Triangulate)->trigger();
        user.answer(saved.string());
        window.action(FrameCommand::SaveAs)->trigger();
        ASSERT_TRUE(fs::exists(saved));
    }
};

TEST_F(BedEditingEndToEndTest, ClickedEditsSaveAFileTheCommandLineReadsAndRepeatExactly) {
    ASSERT_TRUE(window.startUp({}));
    window.show();
    const fs::path first = folder / "first.bed";
    const fs::path second = folder / "second.bed";
    editAndSave(first);
    EXPECT_EQ(user.unanswered(), 0);
    EXPECT_TRUE(user.messages().empty());

    const fs::path log = folder / "info.log";
    ASSERT_EQ(runVorn("info '" + first.string() + "'", log), 0);
    const std::string info = fileContents(log);
    EXPECT_NE(info.find("nodes: 4557 "), std::string::npos) << info;
    EXPECT_NE(info.find("breaklines: 422"), std::string::npos) << info;
    EXPECT_NE(info.find("boundary segments: 8 in 2 loop(s)"), std::string::npos) << info;
    EXPECT_NE(info.find("Bed Roughness: 0.050013 .. 0.499993"), std::string::npos) << info;

    const fs::path triangulated = folder / "triangulate.log";
    ASSERT_EQ(runVorn("triangulate '" + first.string() + "' --boundary --quiet", triangulated), 0);
    const std::string report = fileContents(triangulated);
    EXPECT_EQ(report.find("not"), std::string::npos) << report;

    editAndSave(second);
    EXPECT_EQ(fileContents(first), fileContents(second));
}

// New, then Import: the readout shows world positions over the data, as after Open.
TEST_F(BedEditingEndToEndTest, ReadoutAfterNewAndImportIsInTheWorld) {
    ASSERT_TRUE(window.startUp({}));
    window.show();
    user.answer(kReachExample.string());
    window.action(BedCommand::Import)->trigger();
    ASSERT_FALSE(window.document().fileOpened());
    (void)window.view().grab();
    const QPoint at = pixelOf(500500, 5000300);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), window.view().mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window.view(), &move);
    EXPECT_TRUE(window.statusText().startsWith("x = 5005")) << window.statusText().toStdString();
}

}  // namespace
}  // namespace vorn::shell
