// The bed editor used through its menus as a person would: open the example
// reach, triangulate, contour, dump a grid and save. The files it writes must
// be the ones the command line writes from the same input.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/shell/CommandTable.h"
#include "apps/shell/EditorWindow.h"
#include "tests/shell/EndToEnd.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::field;
using vorn::testing::fileContents;
using vorn::testing::kReachExample;
using vorn::testing::runVorn;

class BedEndToEndTest : public vorn::testing::EditorWindowFixture {
protected:
    BedEndToEndTest() : EditorWindowFixture("bedendtoend") {}
};

// Open, Triangulate, Contours/Colour, the grid dump and Save As run in this order, and the grid
// and the save need the triangulation. Every command-line run reads the untouched copy `reach`,
// never the window's output.
TEST_F(BedEndToEndTest, GridDumpAndSavedFileMatchTheCommandLine) {
    const fs::path reach = folder / "reach.bed";
    // copy_file with default options fails, throwing, if reach.bed already exists in the folder.
    fs::copy_file(kReachExample, reach);
    ASSERT_TRUE(window.startUp({}));
    window.show();

    // Each answer has to be queued before the command that prompts for a file is triggered.
    user.answer(reach.string());
    window.action(FrameCommand::Open)->trigger();
    ASSERT_EQ(window.document().path(), reach.string());
    // More than 4000 nodes shows that the example was actually read.
    ASSERT_GT(window.document().tin()->nodes.count(), 4000);

    window.action(BedCommand::Triangulate)->trigger();
    ASSERT_TRUE(window.document().triangulated());

    // Only buttons inside the group titled "Contour" are touched, so a "Bed Elevation" button in
    // any other group stays as it was.
    confirm(BedCommand::ContoursColour, [](QWidget* dialog) {
        for (auto* box : dialog->findChildren<QGroupBox*>()) {
            if (box->title() != "Contour") continue;
            for (auto* button : box->findChildren<QRadioButton*>())
                if (button->text() == "Bed Elevation") button->setChecked(true);
        }
    });
    ASSERT_EQ(window.scene().contourColour.contourParameter, 1);
    ASSERT_NE(window.contours(), nullptr);

    // The dialog offers the triangulation's box; the grid keeps it, spacing 5.
    const fs::path windowGrid = folder / "window grid.csv";
    user.answer(windowGrid.string());
    std::string extent;
    // The four fields are read in the order x1, y1, x2, y2 and joined with commas. That is the
    // string passed to --extent below, so the command line grids exactly the box the dialog
    // offered.
    confirm(BedCommand::DumpGridCsv, [&extent](QWidget* dialog) {
        for (const char* name : {"x1", "y1", "x2", "y2"}) {
            if (!extent.empty()) extent.push_back(',');
            extent.append(field(dialog, name)->text().toStdString());
        }
        field(dialog, "spacing")->setText("5");
    });
    // The streamed message is evaluated only when the expectation fails, that is when messages()
    // is not empty, so front() is defined whenever it runs.
    EXPECT_TRUE(user.messages().empty()) << user.messages().front();
    const std::string gui = fileContents(windowGrid);
    // A grid larger than 1000 bytes rules out an empty or nearly empty file before the two are
    // compared.
    ASSERT_GT(gui.size(), 1000u);

    const fs::path cliGrid = folder / "cli grid.csv";
    // Paths go in single quotes because the folder's file names contain spaces.
    ASSERT_EQ(runVorn("csv grid '" + reach.string() + "' --extent=" + extent +
                          " --spacing 5 -q -o '" + cliGrid.string() + "'",
                      folder / "csv.log"),
              0)
        << fileContents(folder / "csv.log");
    // EXPECT_TRUE on == keeps the whole file text out of the failure message.
    EXPECT_TRUE(gui == fileContents(cliGrid)) << "the window's grid differs from " << cliGrid;

    const fs::path windowBed = folder / "window.bed";
    user.answer(windowBed.string());
    window.action(FrameCommand::SaveAs)->trigger();
    ASSERT_EQ(window.document().path(), windowBed.string());
    const fs::path cliBed = folder / "cli.bed";
    // The command line triangulates the same input, and its output must match the window's saved
    // file byte for byte.
    ASSERT_EQ(runVorn("triangulate '" + reach.string() + "' -q -o '" + cliBed.string() + "'",
                      folder / "triangulate.log"),
              0)
        << fileContents(folder / "triangulate.log");
    EXPECT_TRUE(fileContents(windowBed) == fileContents(cliBed))
        << "the saved file differs from " << cliBed;
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(user.unanswered(), 0);
}

// A point surveyed twice on the reach's loop: the second record is the one a
// triangulation sets aside, and the loop names it. The loop stays whole on the
// first, so that the window and the command line both save the reach as it is
// without the second record.
TEST_F(BedEndToEndTest, ALoopThroughADuplicateStaysWhole) {
    std::string text = fileContents(kReachExample);
    // Only the first occurrence is replaced. ASSERT_NE returns from the lambda alone, so text that
    // is not found records a failure but the test carries on.
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // The new node record goes just before the blank line and "no more nodes." that end the node
    // list, and it keeps the file's \r\n line ends.
    replace(
        "\r\n\r\nno more nodes.",
        "\r\n 4555    500104.420000 4999951.460000 152.300000   0.400000 \r\n\r\nno more nodes.");
    // Two loop records that named node 4425 now name 4555, so the loop passes through the added
    // record.
    replace("    1      4425      4426", "    1      4555      4426");
    replace("  104      4528      4425", "  104      4528      4555");
    const fs::path reach = folder / "duplicate.bed";
    // Binary mode writes the \r\n endings unchanged.
    std::ofstream(reach, std::ios::binary) << text;

    ASSERT_TRUE(window.startUp({}));
    user.answer(reach.string());
    window.action(FrameCommand::Open)->trigger();
    window.action(BedCommand::Triangulate)->trigger();
    // Triangulating sets aside exactly one node.
    ASSERT_EQ(window.document().tin()->setAsideNodes.count(), 1);
    const fs::path windowBed = folder / "window.bed";
    user.answer(windowBed.string());
    window.action(FrameCommand::SaveAs)->trigger();
    ASSERT_EQ(window.document().path(), windowBed.string());

    // Triangulates a file on the command line with --boundary, checks the counts in its report,
    // and returns the bytes it wrote.
    const auto triangulated = [this](const fs::path& input, const std::string& output) {
        const fs::path written = folder / output;
        const fs::path log = folder / (output + ".log");
        EXPECT_EQ(
            runVorn("triangulate --boundary '" + input.string() + "' -o '" + written.string() + "'",
                    log),
            0);
        EXPECT_NE(fileContents(log).find("boundary segments: 130  active triangles: 8398"),
                  std::string::npos)
            << fileContents(log);
        return fileContents(written);
    };
    const std::string fromDuplicate = triangulated(reach, "duplicate out.bed");
    // The edited reach and the example must triangulate to the same file, so neither the duplicate
    // nor the loop's reference to it survives into the output. The window's save must match that
    // file too.
    EXPECT_TRUE(fromDuplicate == triangulated(kReachExample, "reach out.bed"));
    EXPECT_TRUE(fileContents(windowBed) == fromDuplicate)
        << "the saved file differs from the command line's";
}

}  // namespace
}  // namespace vorn::shell
