// "&Export ..." and "Save As &EMF..." through the program windows, and the
// "Set properties of image" dialog driven through its widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "apps/shell/EditorWindow.h"
#include "apps/shell/ExportCommands.h"
#include "apps/shell/ExportImageDialog.h"
#include "apps/shell/MeshWindow.h"
#include "gis/Crs.h"
#include "platform/ScriptedPrompter.h"
#include "platform/geo/TiffReader.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::clickButton;
using vorn::testing::field;

// The lookup goes by object name. EXPECT_NE only records a failure, so a missing box is still
// returned as null.
QCheckBox* checkBox(QWidget* dialog, const char* name) {
    auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// ASSERT_NE returns from this helper only; the calling test continues after a missing button.
void clickCalculate(QWidget* dialog) {
    auto* button = dialog->findChild<QPushButton*>("calculate");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Calculate");
    QTest::mouseClick(button, Qt::LeftButton);
}

// The file is read whole through rdbuf, so an unreadable file yields an empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An enhanced metafile starts with its header record (type 1) carrying the
// signature " EMF" at byte 40.
bool isMetafile(const fs::path& path) {
    // The size check makes sure bytes 40 to 43 exist before they are compared. The first four
    // bytes are record type 1 in little-endian order.
    const std::string bytes = fileText(path);
    return bytes.size() > 44 && bytes.compare(0, 4, std::string("\x01\0\0\0", 4)) == 0 &&
           bytes.compare(40, 4, " EMF") == 0;
}

// Six lines, each a tab, a number with six decimals ("%f") and a line feed.
bool isWorldFileText(const std::string& text) {
    // getline cannot tell whether the last line ended in a line feed, so that is checked
    // separately on the whole text at the end.
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        const std::size_t point = line.find('.');
        const std::size_t digits = line.find_first_of("0123456789");
        // A line is accepted only if it starts with a tab and an optional '-', its digits start
        // right after that, and it has only digits before the point and exactly six after it. For
        // example, "\t-0.500000" has size 10 and its point at 3, and 10 - 3 = 7.
        if (line.size() < 3 || line[0] != '\t' || point == std::string::npos ||
            digits != (line[1] == '-' ? 2u : 1u) || line.size() - point != 7 ||
            line.find_first_not_of("0123456789", digits) != point ||
            line.find_first_not_of("0123456789", point + 1) != std::string::npos)
            return false;
    }
    // Exactly six lines are required, and the text must end in a line feed.
    return count == 6 && !text.empty() && text.back() == '\n';
}

TEST(ExportImageDialogTest, OpensWithTheWindowsSizeAndEstimatesAJpegAtATenth) {
    // 1000 x 800 pixels of 3 bytes are 2.29 MB.
    const struct {
        const char* extension;
        const char* size;
    } cases[] = {{"tif", "2.29"}, {"tiff", "2.29"}, {"jpg", "0.23"}, {"jpeg", "0.23"}};
    for (const auto& c : cases) {
        ScriptedPrompter user;
        // The settings are the distance per pixel, the window's width and height, the plot's width
        // in world units and the extension. The distance 0.12349 is shown with three decimals as
        // "0.123".
        ExportImageDialog dialog({0.12349, 1000, 800, 500.0, c.extension}, user);
        EXPECT_EQ(dialog.windowTitle(), "Set properties of image");
        EXPECT_EQ(field(&dialog, "distance")->text(), "0.123");
        EXPECT_EQ(field(&dialog, "width")->text(), "1000");
        EXPECT_EQ(field(&dialog, "height")->text(), "800");
        EXPECT_EQ(field(&dialog, "size")->text(), c.size) << c.extension;
        EXPECT_TRUE(field(&dialog, "size")->isReadOnly());
        EXPECT_TRUE(field(&dialog, "width")->isReadOnly());
        EXPECT_TRUE(checkBox(&dialog, "worldFile")->isChecked());
        EXPECT_FALSE(checkBox(&dialog, "geoTiff")->isChecked());
        EXPECT_EQ(checkBox(&dialog, "worldFile")->text(), "Generate World File");
        EXPECT_EQ(checkBox(&dialog, "geoTiff")->text(), "Generate GeoTIFF");
    }
}

TEST(ExportImageDialogTest, CalculateTakesAnEditedDistanceAndOkKeepsTheDimensionsShown) {
    ScriptedPrompter user;
    // A 400 x 300 window whose plot is 380 world units wide.
    ExportImageDialog dialog({1.0, 400, 300, 380.0, "tif"}, user);
    dialog.show();
    QLineEdit* distance = field(&dialog, "distance");
    ASSERT_EQ(distance->text(), "1.000");

    // Without an edit only the estimate is refreshed: the window's size stays.
    clickCalculate(&dialog);
    EXPECT_EQ(field(&dialog, "width")->text(), "400");
    EXPECT_EQ(field(&dialog, "height")->text(), "300");

    distance->setText("1");
    clickCalculate(&dialog);
    // The width is 380 world units / 1 = 380, and the height keeps the window's proportion: 300 ×
    // 380 / 400 = 285.
    EXPECT_EQ(field(&dialog, "width")->text(), "380");
    EXPECT_EQ(field(&dialog, "height")->text(), "285");

    distance->setText("0.500");
    clickCalculate(&dialog);
    EXPECT_EQ(field(&dialog, "width")->text(), "760");
    EXPECT_EQ(field(&dialog, "height")->text(), "570");
    // At 0.5 the size is 760 × 570 × 3 = 1,299,600 bytes, or 1.24 MB.
    EXPECT_EQ(field(&dialog, "size")->text(), "1.24");

    // A new distance without "Calculate" does not change the size exported.
    distance->setText("0.25");
    checkBox(&dialog, "geoTiff")->setChecked(true);
    clickButton(&dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // OK exports the dimensions shown by the last Calculate (760 × 570), not ones derived from the
    // unconfirmed 0.25.
    EXPECT_EQ(dialog.settings().width, 760);
    EXPECT_EQ(dialog.settings().height, 570);
    EXPECT_TRUE(dialog.settings().worldFile);
    EXPECT_TRUE(dialog.settings().geoTiff);
    EXPECT_TRUE(user.shown().empty());
}

TEST(ExportImageDialogTest, ADistanceThatIsNoNumberIsRefusedAndTheDialogStaysOpen) {
    ScriptedPrompter user;
    ExportImageDialog dialog({1.0, 400, 300, 380.0, "jpg"}, user);
    dialog.show();
    // A decimal comma is not read as a number. Calculate and OK each report the refusal once,
    // which gives the two messages.
    field(&dialog, "distance")->setText("0,5");
    clickCalculate(&dialog);
    EXPECT_EQ(field(&dialog, "width")->text(), "400");
    clickButton(&dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(user.messages(),
              (std::vector<std::string>{"Please enter a number.", "Please enter a number."}));
}

// The bed editor over a copy of the example reach, painted once so that its
// mapping is the one on screen.
class ExportWindowTest : public vorn::testing::EditorWindowFixture {
protected:
    // The window is shown at construction so that later grabs paint at its real size.
    ExportWindowTest() : EditorWindowFixture("exportcommands") { window.show(); }

    void openReach() {
        ASSERT_TRUE(window.openDocument(reachCopy()));
        (void)window.view().grab();
    }
    // Chooses `name` in the file dialog (null: cancels it); `answer` handles
    // "Set properties of image" and tells whether it was shown.
    bool exportAs(const char* name, const std::function<void(QWidget*)>& answer,
                  CommandId command = BedCommand::Export) {
        // The prompter is scripted before the trigger: either a path for the file dialog to
        // return, or a cancel.
        if (name != nullptr)
            user.answer((folder / name).string());
        else
            user.cancel();
        bool shown = false;
        // ModalAnswer stays alive for the whole trigger and runs the callback on the modal image
        // dialog if one opens. `shown` records whether it did.
        vorn::testing::ModalAnswer modal([&](QWidget* dialog) {
            shown = true;
            answer(dialog);
        });
        window.action(command)->trigger();
        return shown;
    }
    static void confirm(QWidget* dialog) { clickButton(dialog, QDialogButtonBox::Ok); }
    static void cancel(QWidget* dialog) { clickButton(dialog, QDialogButtonBox::Cancel); }
};

TEST_F(ExportWindowTest, AJpegWithTheDefaultsIsCroppedToThePlotWithItsWorldFile) {
    openReach();
    const ViewMapping before = window.mapping();
    double distance = 0;
    // The dialog opens with the window's own width and the screen's distance per pixel, which is
    // kept for the world-file checks below.
    ASSERT_TRUE(exportAs("picture.jpg", [&](QWidget* dialog) {
        distance = field(dialog, "distance")->text().toDouble();
        EXPECT_EQ(field(dialog, "width")->text().toInt(), window.view().width());
        confirm(dialog);
    }));
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text, "Select a image file");
    EXPECT_EQ(user.shown()[0].detail,
              "Enhanced Windows Metafile (*.emf)|*.emf|TIF Files (*.tif)|*.tif|JPG Files "
              "(*.jpg)|*.jpg||");

    const QImage picture(QString::fromStdString((folder / "picture.jpg").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LT(picture.width(), window.view().width());
    EXPECT_LT(picture.height(), window.view().height());

    // The world file is named with the .tfw extension even beside a JPEG.
    const std::string world = fileText(folder / "picture.tfw");
    ASSERT_TRUE(isWorldFileText(world)) << world;
    std::istringstream numbers(world);
    double sizeX, rotation1, rotation2, sizeY, originX, originY;
    // The six numbers come in world-file order: pixel width, two rotation terms, pixel height
    // (negative for a north-up image), then the x and y of the upper-left pixel.
    numbers >> sizeX >> rotation1 >> rotation2 >> sizeY >> originX >> originY;
    EXPECT_EQ(rotation1, 0.0);
    EXPECT_EQ(rotation2, 0.0);
    // At the window's size a pixel covers what a screen pixel does, and the
    // crop without annotation starts at the plot's upper-left corner.
    EXPECT_NEAR(sizeX, distance, distance * 0.02);
    EXPECT_NEAR(-sizeY, sizeX, sizeX * 0.02);
    // The origin may be off by up to one and a half pixels from the plot's upper-left corner.
    EXPECT_NEAR(originX, before.box.xmin, 1.5 * sizeX);
    EXPECT_NEAR(originY, before.box.ymax, 1.5 * sizeX);

    // The reach names no coordinate system: no .prj goes beside the world file.
    EXPECT_FALSE(fs::exists(folder / "picture.prj"));
    EXPECT_TRUE(user.messages().empty());
    // Exporting leaves the view's box and transform exactly as they were.
    EXPECT_TRUE(window.mapping().box == before.box);
    EXPECT_TRUE(window.mapping().transform == before.transform);
}

TEST_F(ExportWindowTest, MetafilesAreWrittenWithoutTheImageDialogAndCancelWritesNothing) {
    openReach();
    // A metafile export never opens the image dialog, so the cancel callback is never used and the
    // file is still written.
    EXPECT_FALSE(exportAs("view.emf", cancel));
    EXPECT_TRUE(isMetafile(folder / "view.emf"));

    EXPECT_FALSE(exportAs("image.emf", cancel, BedCommand::SaveAsMetafile));
    EXPECT_TRUE(isMetafile(folder / "image.emf"));
    // "Save As EMF" offers only the metafile format and all files.
    EXPECT_EQ(user.shown().back().detail,
              "Enhanced Windows Metafile (*.emf)|*.emf|All Files|*.*||");

    // The folder's entries are counted before and after, to show that neither cancel writes
    // anything.
    const auto files = [this] {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    const auto before = files();
    // Cancel in the image dialog stops the export after the dialog was shown. Cancelling the file
    // dialog stops it before the image dialog opens.
    EXPECT_TRUE(exportAs("cancelled.jpg", cancel));
    EXPECT_FALSE(exportAs(nullptr, cancel));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(ExportWindowTest, ExportWaitsForAFileAndReportsAFailedWrite) {
    QAction* entry = window.action(BedCommand::Export);
    // The first associated object of the action is its File menu. aboutToShow is emitted by hand
    // to run the update that enables or disables the entry.
    auto* fileMenu = qobject_cast<QMenu*>(entry->associatedObjects().value(0));
    ASSERT_NE(fileMenu, nullptr);
    emit fileMenu->aboutToShow();
    // With no document open there is nothing to export, so the entry stays disabled.
    EXPECT_FALSE(entry->isEnabled());

    openReach();
    emit fileMenu->aboutToShow();
    EXPECT_TRUE(entry->isEnabled());
    // The folder "missing" does not exist, so the write fails after the dialog is confirmed.
    EXPECT_TRUE(exportAs("missing/picture.tif", confirm));
    ASSERT_EQ(user.messages().size(), 1u);
    // rfind(prefix, 0) == 0 checks that the message starts with "Cannot write". The warning icon
    // is checked on the last prompt shown.
    EXPECT_EQ(user.messages()[0].rfind("Cannot write", 0), 0u) << user.messages()[0];
    EXPECT_EQ(user.shown().back().icon, MessageIcon::warning);
}

// The system of the .prj beside a bed, in both kinds of program: named by
// the .prj beside the world file and by the GeoTIFF keys.
TEST_F(ExportWindowTest, TheSystemOfTheBedGoesBesideTheWorldFileAndIntoTheKeys) {
    std::string error;
    // The .prj is written beside the bed, named after it, before the bed copy is opened by either
    // window.
    const std::string utm = gis::crsFromUserText("EPSG:25833", error);
    ASSERT_EQ(gis::writePrj((folder / "reach.prj").string(), utm), "");
    const QString bed = reachCopy();
    // The same check runs for the editor and the mesh window, each exporting a TIFF with both a
    // world file and GeoTIFF keys.
    auto exportsTheSystem = [&](MainFrame& frame, CommandId command, const std::string& name) {
        user.answer((folder / (name + ".tif")).string());
        vorn::testing::ModalAnswer modal([](QWidget* dialog) {
            checkBox(dialog, "worldFile")->setChecked(true);
            checkBox(dialog, "geoTiff")->setChecked(true);
            clickButton(dialog, QDialogButtonBox::Ok);
        });
        frame.action(command)->trigger();
        EXPECT_TRUE(fs::exists(folder / (name + ".tfw"))) << name;
        std::string unreadable;
        EXPECT_TRUE(
            gis::sameCrs(gis::readPrj((folder / (name + ".prj")).string(), unreadable), utm))
            << name;
        // GDAL, not ours, reads the keys.
        const fs::path said = folder / (name + ".srs.txt");
        // This runs the external gdalsrsinfo, which must be on the path; its output and errors
        // both go to the .srs.txt file that is searched next.
        const std::string srsInfo = "gdalsrsinfo -o epsg '" + (folder / (name + ".tif")).string() +
                                    "' > '" + said.string() + "' 2>&1";
        EXPECT_EQ(std::system(srsInfo.c_str()), 0);
        EXPECT_NE(fileText(said).find("EPSG:25833"), std::string::npos) << fileText(said);
    };
    ASSERT_TRUE(window.openDocument(bed));
    (void)window.view().grab();
    exportsTheSystem(window, BedCommand::Export, "bed");

    // The mesh window shares the fixture's settings and scripted prompter, so its prompts and
    // messages land in the same record.
    MeshWindow mesh(settings, user);
    mesh.resize(640, 480);
    mesh.show();
    ASSERT_TRUE(mesh.openDocument(bed));
    (void)mesh.view().grab();
    exportsTheSystem(mesh, MeshCommand::Export, "mesh");
    EXPECT_TRUE(user.messages().empty()) << user.messages().front();
}

class MeshExportTest : public vorn::testing::MeshWindowFixture {
protected:
    MeshExportTest() : MeshWindowFixture("meshexport") {}
};

TEST_F(MeshExportTest, TheMeshGeneratorExportsItsPlotAsAGeoTiff) {
    ASSERT_TRUE(openReach());
    (void)window->view().grab();

    const std::string path = (folder / "mesh.tif").string();
    user.answer(path);
    vorn::testing::ModalAnswer modal([](QWidget* dialog) {
        // With the world file unchecked and GeoTIFF checked, the georeference goes only into the
        // TIFF's own tags.
        checkBox(dialog, "worldFile")->setChecked(false);
        checkBox(dialog, "geoTiff")->setChecked(true);
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    window->action(MeshCommand::Export)->trigger();

    EXPECT_TRUE(user.messages().empty());
    const std::optional<RasterImage> picture = readTiffImage(path);
    ASSERT_TRUE(picture.has_value());
    // The plot alone: the screen margins are cropped away.
    EXPECT_LT(picture->width, window->view().width());
    EXPECT_GT(picture->width, window->view().width() / 2);
    const std::optional<GeoReference> tags = readGeoTiffReference(path);
    ASSERT_TRUE(tags.has_value());
    EXPECT_GT(tags->pixelSizeX, 0.0);
    // No .tfw is written because the world-file box was unchecked.
    EXPECT_FALSE(fs::exists(folder / "mesh.tfw"));
}

}  // namespace
}  // namespace vorn::shell
