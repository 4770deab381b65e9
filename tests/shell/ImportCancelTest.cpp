// File > Import of a DEM in the bed editor: the progress dialog's Cancel
// button stops the import, and the document is left exactly as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/shell/EditorWindow.h"
#include "gis/Crs.h"
#include "tests/shell/EndToEnd.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

class ImportCancelTest : public vorn::testing::EditorWindowFixture {
protected:
    ImportCancelTest() : EditorWindowFixture("importcancel") {}

    // A 200 x 150 ASCII grid of 2 m cells in ETRS89 / UTM 33N (its .prj
    // beside it), rough enough that thinning to 5 cm takes several rounds.
    std::string writeDem() {
        const fs::path dem = folder / "dem.asc";
        std::ofstream out(dem);
        out << "ncols 200\nnrows 150\nxllcorner 499000\nyllcorner 4999000\ncellsize 2\n"
               "NODATA_value -9999\n";
        for (int r = 0; r < 150; ++r) {
            for (int c = 0; c < 200; ++c)
                out << 100 + 0.02 * c + std::sin(0.3 * r) * std::cos(0.2 * c) << ' ';
            out << '\n';
        }
        std::string error;
        EXPECT_EQ(
            gis::writePrj((folder / "dem.prj").string(), gis::crsFromUserText("EPSG:25833", error)),
            "");
        return dem.string();
    }
};

TEST_F(ImportCancelTest, CancelStopsTheImportAndLeavesTheDocumentAsItWas) {
    openReach();
    window.show();
    CTopoDoc& doc = window.document();
    window.action(BedCommand::Triangulate)->trigger();
    ASSERT_TRUE(doc.onSaveDocument((folder / "before.bed").string()));
    const Tin* tinBefore = doc.tin();
    const std::size_t stepsBefore = doc.undoStack().count();
    const std::string dem = writeDem();

    // Cancel is pressed while the grid is thinned: by then the document would
    // have taken the DEM's coordinate system.
    const ProgressCallback shown = doc.progress;
    bool pressed = false;
    doc.progress = [&](const char* stage, double fraction) {
        shown(stage, fraction);
        if (pressed || std::string(stage) != "Thinning the grid") return;
        // Earlier operations' dialogs may wait for their deferred deletion.
        QProgressDialog* dialog = nullptr;
        for (auto* d : window.findChildren<QProgressDialog*>())
            if (d->labelText() == QLatin1String(stage)) dialog = d;
        ASSERT_NE(dialog, nullptr);
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        dialog->show();  // as it shows itself once the work takes half a second
        QTest::mouseClick(cancel, Qt::LeftButton);
        pressed = true;
    };
    user.answer(dem).answer("1").answer("0.05");
    window.action(BedCommand::Import)->trigger();

    ASSERT_TRUE(pressed);
    EXPECT_EQ(user.messages().back(),
              "The import of " + dem + " was cancelled; nothing was added.");
    EXPECT_EQ(doc.tin(), tinBefore);
    EXPECT_EQ(doc.crs(), "");
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.undoStack().count(), stepsBefore);
    EXPECT_EQ(doc.undoStack().undoText(), "Triangulate");
    EXPECT_FALSE(window.progressCancelled());
    ASSERT_TRUE(doc.onSaveDocument((folder / "after.bed").string()));
    EXPECT_EQ(vorn::testing::fileContents(folder / "after.bed"),
              vorn::testing::fileContents(folder / "before.bed"));
    EXPECT_FALSE(fs::exists(folder / "after.prj"));

    // Not cancelled, the same import adds the cells and the system, and the
    // next progress dialog starts without a Cancel pressed.
    doc.progress = shown;
    user.answer(dem).answer("1").answer("0.05");
    window.action(BedCommand::Import)->trigger();
    EXPECT_GT(doc.tin()->nodes.count(), tinBefore->nodes.count());
    EXPECT_EQ(gis::crsName(doc.crs()), "ETRS89 / UTM zone 33N (EPSG:25833)");
}

}  // namespace
}  // namespace vorn::shell
