// The Photo Organizer over photographs made by an independent producer (GDAL's
// command-line tools): what it shows of their GeoTIFF tags and world files, its
// buttons and their failures, and what OK hands to the drawing. The files it
// writes are read back by gdalinfo, and `vorn render --background` is checked
// in pixels at known world points.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/shell/PhotoOrganizerDialog.h"
#include "platform/ScriptedPrompter.h"
#include "platform/geo/GeoTiffUpdate.h"
#include "tests/UniqueTempFolder.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// The photograph: 40 by 30 pixels of 10 m from (500000, 5000600), red with a
// green upper-left pixel.
constexpr const char* kCorners = "500000 5000600 500400 5000300";

// Runs a shell command through popen with its standard error merged into the output, and returns
// everything it printed. The exit status from pclose is ignored, and a failed popen gives an empty
// string, so callers judge success only by what was printed or by the files made.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        // Reads in 4096-byte chunks until fread returns 0, which happens at end of output or on a
        // read error.
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// `command -v` prints a path for each tool it finds, so any output at all counts as GDAL being
// installed.
bool haveGdal() { return run("command -v gdal_translate gdalinfo gdallocationinfo").size() > 0; }

// The upper-left and lower-right corners gdalinfo reports, as "x y x y".
std::string gdalCorners(const std::string& path) {
    // The path is wrapped in single quotes so the shell keeps folder names with spaces as one
    // argument.
    const std::string json = run("gdalinfo -json '" + path + "'");
    auto pair = [&json](const std::string& key) {
        // Looks for the key followed directly by `":[`. A key that is not found gives "none", so a
        // comparison with expected corners fails and shows the word rather than stray numbers.
        const std::size_t at = json.find("\"" + key + "\":[");
        if (at == std::string::npos) return std::string("none");
        // Parsing starts just after the opening bracket and reads a number, the separating comma
        // and a second number.
        std::istringstream in(json.substr(json.find('[', at) + 1));
        double x = 0, y = 0;
        char comma = 0;
        in >> x >> comma >> y;
        std::ostringstream out;
        // With 12 significant digits, 5000600 prints as "5000600". With the default of 6 it would
        // print as "5.0006e+06" and fail to match kCorners.
        out.precision(12);
        out << x << " " << y;
        return out.str();
    };
    // For the photograph described by kCorners this gives "500000 5000600 500400 5000300".
    return pair("upperLeft") + " " + pair("lowerRight");
}

// Each test gets a fresh temporary folder holding source.png and palette.png. Files that
// gdal_translate writes there, and their world files, sit beside them under the same stem.
class PhotoOrganizerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // When the test is skipped here, folder_ stays empty and TearDown still runs, which is why
        // TearDown checks it.
        if (!haveGdal()) GTEST_SKIP() << "gdal-bin is not installed (scripts/setup.sh installs it)";
        folder_ = vorn::testing::uniqueTempFolder("photo_organizer");
        // Clears files left from an earlier run, since a stale world file would change what the
        // dialog reports.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // 40 by 30 pixels at 10 m spans 400 m east and 300 m north. That matches kCorners: 500000
        // to 500400 east, 5000600 down to 5000300 north.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        image.setPixel(0, 0, qRgb(0, 255, 0));
        ASSERT_TRUE(image.save(QString::fromStdString(path("source.png"))));
        // The same picture with a colour table, from which GDAL makes a palette TIFF.
        ASSERT_TRUE(image.convertToFormat(QImage::Format_Indexed8)
                        .save(QString::fromStdString(path("palette.png"))));
    }
    void TearDown() override {
        // Skips removal when SetUp stopped before a folder was chosen.
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // gdal_translate from the source photograph with `options`.
    std::string make(const std::string& name, const std::string& options,
                     const std::string& from = "source.png") {
        // Options such as "-a_ullr" attach corner coordinates. "-co WORLDFILE=YES" or "TFW=YES"
        // also write a world file beside the output.
        const std::string out = path(name);
        run("gdal_translate -q " + options + " '" + path(from) + "' '" + out + "'");
        // EXPECT rather than ASSERT, so a test records the missing file and carries on.
        EXPECT_TRUE(fs::exists(out)) << name;
        return out;
    }

    // Widgets are found by their object names, which are the names the tests below use for each
    // field.
    static QLineEdit* box(QWidget& dialog, const char* name) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    static QString text(QWidget& dialog, const char* name) { return box(dialog, name)->text(); }
    static QString status(QWidget& dialog, const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static bool ticked(QWidget& dialog, const char* name) {
        return dialog.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    }
    static void click(QWidget& dialog, const char* name) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    // The OK button is taken from the dialog's only button box, and clicking it runs the same path
    // a user would.
    static void ok(QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }

    fs::path folder_;
};

// A GeoTIFF with tags and no world file: the GeoTIFF fields are filled, the world-file fields stay
// 0, and OK places it straight away.
TEST_F(PhotoOrganizerDialogTest, AGeoTiffShowsItsTagsWithEveryLabelAndOkPlacesIt) {
    // Corner coordinates on GTiff output are stored as GeoTIFF tags. No world file is written.
    const std::string tif = make("geo.tif", std::string("-of GTiff -a_ullr ") + kCorners);
    ScriptedPrompter user;
    // The third argument is the georeference already in use. std::nullopt means there is none.
    PhotoOrganizerDialog dialog(tif, user, std::nullopt);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Photo Organizer");
    // Pixel scale is 400 m / 40 = 10 and 300 m / 30 = 10. Pixel (0, 0) is tied to world point
    // (500000, 5000600).
    const std::pair<const char*, const char*> shown[] = {
        {"location", tif.c_str()}, {"pixelScaleX", "10"}, {"pixelScaleY", "10"},
        {"tiePixelX", "0"},        {"tiePixelY", "0"},    {"tieWorldX", "500000"},
        {"tieWorldY", "5000600"},  {"xVectorX", "0"},     {"xVectorY", "0"},
        {"yVectorX", "0"},         {"yVectorY", "0"},     {"refPointX", "0"},
        {"refPointY", "0"}};
    for (const auto& [name, value] : shown) EXPECT_EQ(text(dialog, name), value) << name;
    const std::pair<const char*, const char*> labels[] = {
        {"pixelScaleX", "X Pixel Scale:"},   {"pixelScaleY", "Y Pixel Scale:"},
        {"tiePixelX", "Tie Point.X Pixel:"}, {"tiePixelY", "Tie Point.Y Pixel:"},
        {"tieWorldX", "Tie Point.World X:"}, {"tieWorldY", "Tie Point.World Y:"},
        {"xVectorX", "X Vector X:"},         {"xVectorY", "X Vector Y:"},
        {"yVectorX", "Y Vector X:"},         {"yVectorY", "Y Vector Y:"},
        {"refPointX", "World Ref.Point X:"}, {"refPointY", "World Ref.Point Y:"}};
    // A label belongs to a field when its buddy is that field's line edit. The last matching label
    // wins.
    for (const auto& [name, label] : labels) {
        QString found;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            if (l->buddy() == box(dialog, name)) found = l->text();
        EXPECT_EQ(found, label) << name;
    }
    // The tie-point world coordinates can only be read, while the world-file vectors can be
    // edited, as the world-file test below does.
    EXPECT_TRUE(box(dialog, "tieWorldX")->isReadOnly());
    EXPECT_FALSE(box(dialog, "xVectorX")->isReadOnly());
    EXPECT_EQ(status(dialog, "geoTiffStatus"), "Tiff file is georeferenced.");
    EXPECT_EQ(status(dialog, "worldFileStatus"), "Corresponding world file dose NOT exist.");
    EXPECT_TRUE(ticked(dialog, "useGeoTiff"));
    EXPECT_FALSE(ticked(dialog, "useWorldFile"));

    ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.placement());
    // The tag values come through unchanged: both pixel sizes are 10, and the origin is the
    // upper-left corner.
    const GeoReference geo = dialog.placement()->geo;
    EXPECT_EQ(geo.pixelSizeX, 10.0);
    EXPECT_EQ(geo.pixelSizeY, 10.0);
    EXPECT_EQ(geo.originX, 500000.0);
    EXPECT_EQ(geo.originY, 5000600.0);
    EXPECT_EQ(dialog.placement()->photo->width(), 40);
    // A file that places cleanly raises no message.
    EXPECT_TRUE(user.messages().empty());
}

// A JPEG carries no tags, so only its world file places it.
TEST_F(PhotoOrganizerDialogTest, AJpegWithAWorldFileIsPlacedWhereGdalPlacesIt) {
    const std::string jpg =
        make("photo.jpg", std::string("-of JPEG -co WORLDFILE=YES -a_ullr ") + kCorners);
    ScriptedPrompter user;
    PhotoOrganizerDialog dialog(jpg, user, std::nullopt);
    dialog.show();
    // The world file holds the centre of the upper-left pixel, 500000 + 10/2 = 500005 and 5000600
    // - 10/2 = 5000595, with a negative y step of -10.
    const std::pair<const char*, const char*> shown[] = {
        {"xVectorX", "10"},   {"xVectorY", "0"},       {"yVectorX", "0"},
        {"yVectorY", "-10"},  {"refPointX", "500005"}, {"refPointY", "5000595"},
        {"pixelScaleX", "0"}, {"tieWorldX", "0"}};
    for (const auto& [name, value] : shown) EXPECT_EQ(text(dialog, name), value) << name;
    EXPECT_EQ(status(dialog, "worldFileStatus"), "Corresponding world file exists.");
    EXPECT_EQ(status(dialog, "geoTiffStatus"), "Tiff file is NOT georeferenced.");
    EXPECT_TRUE(ticked(dialog, "useWorldFile"));
    EXPECT_FALSE(ticked(dialog, "useGeoTiff"));
    ok(dialog);
    ASSERT_TRUE(dialog.placement());
    // The world file gives the centre of the upper-left pixel; the corner is half a pixel out.
    EXPECT_EQ(dialog.placement()->geo.originX, 500000.0);
    EXPECT_EQ(dialog.placement()->geo.originY, 5000600.0);
}

// Every number of 15 significant digits shows whole in its box: a box that
// scrolled would hide the sign of the y pixel size or the leading digits.
TEST_F(PhotoOrganizerDialogTest, LongNumbersShowWholeWithTheirSigns) {
    // GDAL writes no world file here. The hand-written one below supplies six lines in the order
    // of the xVector, yVector and refPoint boxes.
    const std::string jpg = make("long.jpg", "-of JPEG");
    std::ofstream(path("long.jgw")) << "0.999999999999999\n-1.23456789012345e-05\n"
                                       "-0.000123456789012345\n-0.999999999999999\n"
                                       "499850.123456789\n5000679.98765432\n";
    ScriptedPrompter user;
    PhotoOrganizerDialog dialog(jpg, user, std::nullopt);
    dialog.show();
    // Boxes from both sections are checked, including those that show 0.
    for (const char* name : {"xVectorX", "xVectorY", "yVectorX", "yVectorY", "refPointX",
                             "refPointY", "pixelScaleX", "tieWorldY"}) {
        QLineEdit* shown = box(dialog, name);
        // The room is the box width less the frame on each side and a further 4 pixels. For
        // example, a 150-pixel box with a frame of 2 leaves 150 - 4 - 4 = 142 pixels for the text.
        const int frame = shown->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int room = shown->width() - 2 * frame - 4;
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), room)
            << name << " " << shown->text().toStdString();
    }
    // The value is shown with all 15 digits and its sign, without rounding or an exponent.
    EXPECT_EQ(text(dialog, "yVectorY"), "-0.999999999999999");
}

// TFW=YES writes both GeoTIFF tags and a .tfw world file, so the dialog ticks neither source.
TEST_F(PhotoOrganizerDialogTest, BothSourcesLeaveTheChoiceToTheUser) {
    const std::string tif =
        make("both.tif", std::string("-of GTiff -co TFW=YES -a_ullr ") + kCorners);
    ScriptedPrompter user;
    PhotoOrganizerDialog dialog(tif, user, std::nullopt);
    dialog.show();
    EXPECT_EQ(status(dialog, "geoTiffStatus"), "Tiff file is georeferenced.");
    EXPECT_EQ(status(dialog, "worldFileStatus"), "Corresponding world file exists.");
    EXPECT_FALSE(ticked(dialog, "useGeoTiff"));
    EXPECT_FALSE(ticked(dialog, "useWorldFile"));
    // Without a georeference in use, OK says what to do and stays open.
    ok(dialog);
    EXPECT_FALSE(dialog.placement());
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_NE(user.messages()[0].find("Use Geo TIFF information"), std::string::npos);
    // With one in use, OK keeps it for the new photograph.
    PhotoOrganizerDialog again(tif, user, GeoReference{2, 3, 4, 5});
    again.show();
    ok(again);
    ASSERT_TRUE(again.placement());
    EXPECT_EQ(again.placement()->geo.originY, 5.0);
}

TEST_F(PhotoOrganizerDialogTest, BadPhotosAndWorldFilesAreRefusedAndChangeNothing) {
    // This world file is valid, so the refusal can only come from the unreadable image.
    std::ofstream(path("text.jpg")) << "not a picture";
    std::ofstream(path("text.jgw")) << "1\n0\n0\n-1\n0\n0\n";
    const std::string jpg = make("rotated.jpg", std::string("-of JPEG -a_ullr ") + kCorners);
    // The second line is 0.5, a rotation the dialog refuses.
    std::ofstream(path("rotated.jgw")) << "10\n0.5\n0\n-10\n500005\n5000595\n";
    const std::string zero = make("zero.jpg", std::string("-of JPEG -a_ullr ") + kCorners);
    // The first line gives an x pixel size of 0.
    std::ofstream(path("zero.jgw")) << "0\n0\n0\n-10\n500005\n5000595\n";
    const struct {
        std::string photo;
        const char* says;
    } cases[] = {
        {path("text.jpg"), "cannot read the image"}, {jpg, "rotated"}, {zero, "pixel size of 0"}};
    // Each case gets its own prompter so that exactly one message can be counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        ScriptedPrompter user;
        PhotoOrganizerDialog dialog(c.photo, user, std::nullopt);
        dialog.show();
        ok(dialog);
        EXPECT_FALSE(dialog.placement());
        // Refused input leaves the dialog open rather than accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_NE(user.messages()[0].find(c.says), std::string::npos) << user.messages()[0];
    }
}

TEST_F(PhotoOrganizerDialogTest, TheWorldFileWrittenFromTheFieldsIsReadByGdal) {
    const std::string jpg = make("plain.jpg", "-of JPEG");
    ScriptedPrompter user;
    PhotoOrganizerDialog dialog(jpg, user, std::nullopt);
    dialog.show();
    EXPECT_EQ(status(dialog, "worldFileStatus"), "Corresponding world file dose NOT exist.");
    // Only four fields are typed. The rotation fields keep the 0 they were loaded with.
    const std::pair<const char*, const char*> typed[] = {
        {"xVectorX", "10"}, {"yVectorY", "-10"}, {"refPointX", "500005"}, {"refPointY", "5000595"}};
    for (const auto& [name, value] : typed) box(dialog, name)->setText(value);
    // The world file goes beside the photo under the same stem with a .jgw extension.
    click(dialog, "writeWorldFile");
    std::ifstream in(path("plain.jgw"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Each value is written after a tab, with six decimals, and ends in a carriage return and line
    // feed.
    EXPECT_EQ(written,
              "\t10.000000\r\n\t0.000000\r\n\t0.000000\r\n\t-10.000000\r\n\t500005.000000\r\n"
              "\t5000595.000000\r\n");
    EXPECT_EQ(status(dialog, "worldFileStatus"), "Corresponding world file exists.");
    // After writing, the status is refreshed and the new world file is ticked for use.
    EXPECT_TRUE(ticked(dialog, "useWorldFile"));
    // GDAL reads plain.jgw: 500005 - 5 = 500000, 500000 + 40 × 10 = 500400, 5000595 + 5 = 5000600,
    // and 5000600 - 30 × 10 = 5000300.
    EXPECT_EQ(gdalCorners(jpg), "500000 5000600 500400 5000300");
    EXPECT_TRUE(user.messages().empty());

    // A world file that cannot be written is reported.
    ScriptedPrompter refused;
    // The folder "missing" does not exist, so the world file cannot be created.
    PhotoOrganizerDialog nowhere(path("missing/photo.jpg"), refused, std::nullopt);
    nowhere.show();
    click(nowhere, "writeWorldFile");
    ASSERT_EQ(refused.messages().size(), 1u);
    EXPECT_NE(refused.messages()[0].find("could not be written"), std::string::npos);
}

TEST_F(PhotoOrganizerDialogTest, UpdateTiffWritesAGeoTiffThatGdalPlacesLikeTheWorldFile) {
    const std::string tif = make("plain.tif", "-of GTiff -co TILED=YES");
    // The hand-written .tfw places the tiled TIFF just as kCorners would.
    std::ofstream(path("plain.tfw")) << "10\n0\n0\n-10\n500005\n5000595\n";
    ScriptedPrompter user;
    // The answer is the path the next file prompt returns.
    user.answer(path("made.tif"));
    PhotoOrganizerDialog dialog(tif, user, std::nullopt);
    dialog.show();
    EXPECT_EQ(status(dialog, "geoTiffStatus"), "Tiff file is NOT georeferenced.");
    click(dialog, "updateTiff");
    EXPECT_TRUE(user.messages().empty()) << user.messages()[0];
    EXPECT_EQ(gdalCorners(path("made.tif")), "500000 5000600 500400 5000300");
    // GDAL places the tag-less source from its .tfw, so the new tags must agree with it.
    EXPECT_EQ(gdalCorners(path("made.tif")), gdalCorners(tif));
    ASSERT_EQ(user.shown().size(), 1u);
    // The prompt's detail carries the file filter as a pipe-separated list.
    EXPECT_EQ(user.shown()[0].detail, "Geo Tiff files (*.Tif)|*.TIF|All Files|*.*||");

    // Cancelled, without a world file, or to a folder that is missing: nothing
    // is made and the last two are reported.
    ScriptedPrompter cancelled;
    // The next file prompt returns nothing. Cancelling is expected to stay silent.
    cancelled.cancel();
    PhotoOrganizerDialog first(tif, cancelled, std::nullopt);
    first.show();
    click(first, "updateTiff");
    EXPECT_TRUE(cancelled.messages().empty());

    // bare.tif has neither a .tfw nor tags, so there is nothing to write from.
    const std::string bare = make("bare.tif", "-of GTiff");
    ScriptedPrompter noWorld;
    noWorld.answer(path("never.tif"));
    PhotoOrganizerDialog second(bare, noWorld, std::nullopt);
    second.show();
    click(second, "updateTiff");
    ASSERT_EQ(noWorld.messages().size(), 1u);
    EXPECT_NE(noWorld.messages()[0].find("no world file"), std::string::npos);

    ScriptedPrompter missing;
    missing.answer(path("missing/made.tif"));
    PhotoOrganizerDialog third(tif, missing, std::nullopt);
    third.show();
    click(third, "updateTiff");
    ASSERT_EQ(missing.messages().size(), 1u);
    EXPECT_NE(missing.messages()[0].find("The GeoTIFF was not made"), std::string::npos);
    // Checked last: the refusal for bare.tif must not have made never.tif.
    EXPECT_FALSE(fs::exists(path("never.tif")));
}

TEST_F(PhotoOrganizerDialogTest, ReloadReadsAnotherTiffAndShowsItsGeoreference) {
    const std::string jpg =
        make("photo.jpg", std::string("-of JPEG -co WORLDFILE=YES -a_ullr ") + kCorners);
    // Built from the indexed PNG, so the TIFF keeps a colour table. The next line makes sure GDAL
    // kept it, so OK really has to read a palette.
    const std::string tif =
        make("palette.tif", std::string("-of GTiff -a_ullr ") + kCorners, "palette.png");
    ASSERT_NE(run("gdalinfo '" + tif + "'").find("Color Table"), std::string::npos);
    // Three bytes that are not a whole TIFF, so reading it fails.
    std::ofstream(path("broken.tif")) << "II*";
    ScriptedPrompter user;
    // The answers are used in order: the first reload gets the broken file, the second gets the
    // palette TIFF.
    user.answer(path("broken.tif")).answer(tif);
    PhotoOrganizerDialog dialog(jpg, user, std::nullopt);
    dialog.show();
    // An unreadable file is reported and leaves the dialog as it was.
    click(dialog, "reload");
    // After the failed reload the location still shows the JPEG it was opened with.
    EXPECT_EQ(text(dialog, "location"), QString::fromStdString(jpg));
    ASSERT_EQ(user.messages().size(), 1u);
    click(dialog, "reload");
    EXPECT_EQ(text(dialog, "location"), QString::fromStdString(tif));
    EXPECT_EQ(text(dialog, "tieWorldY"), "5000600");
    EXPECT_EQ(status(dialog, "geoTiffStatus"), "Tiff file is georeferenced.");
    EXPECT_EQ(user.shown()[0].text, "Select a Tif file");
    EXPECT_EQ(user.shown()[0].detail, "Tiff Files (*.tif)|*.tif|All Files|*.*||");
    // OK takes the reloaded palette image, colours and all.
    ok(dialog);
    ASSERT_TRUE(dialog.placement());
    // The sample holds two pixels from the top row. They are expected to be opaque green then
    // opaque red, as 0xAARRGGBB values, matching the source image.
    const Photo::Sample corner = dialog.placement()->photo->sample({0, 0, 2, 1}, 1);
    ASSERT_EQ(corner.image.pixels.size(), 2u);
    EXPECT_EQ(corner.image.pixels[0], 0xFF00FF00u);
    EXPECT_EQ(corner.image.pixels[1], 0xFFFF0000u);
}

#ifdef VORN_CLI
// The photo under the sample reach, as `vorn render --background` draws it: the
// picture is a GeoTIFF, so gdallocationinfo reads the colour at a world point.
TEST_F(PhotoOrganizerDialogTest, RenderDrawsThePhotoUnderTheReachAtItsWorldPlace) {
    const std::string tif = make("under.tif", std::string("-of GTiff -a_ullr ") + kCorners);
    const std::string out = path("out.tif");
    // The example reach is found relative to the test data folder.
    const std::string reach = std::string(VORN_TEST_DATA) + "/../../examples/reach.bed";
    // --geotiff makes the output georeferenced, so gdallocationinfo can address it in world
    // coordinates. Output and errors go to the log shown on failure.
    const std::string log =
        run(std::string("QT_QPA_PLATFORM=offscreen '") + VORN_CLI + "' render '" + reach +
            "' -o '" + out + "' --layers -nodes,-breaklines,-boundary --geotiff --background '" +
            tif + "' --quiet");
    ASSERT_TRUE(fs::exists(out)) << log;
    // -valonly prints one value per band. A band that is missing leaves -1, so a failed lookup
    // shows as "-1,-1,-1".
    auto colourAt = [&](double x, double y) {
        const std::string v = run("gdallocationinfo -valonly -geoloc '" + out + "' " +
                                  std::to_string(x) + " " + std::to_string(y));
        std::istringstream in(v);
        int r = -1, g = -1, b = -1;
        in >> r >> g >> b;
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    // The green upper-left pixel covers 500000..500010 east and 5000590..5000600 north.
    EXPECT_EQ(colourAt(500005, 5000595), "0,255,0");
    // One pixel east, and the next one south, fall on red.
    EXPECT_EQ(colourAt(500015, 5000595), "255,0,0");
    EXPECT_EQ(colourAt(500005, 5000585), "255,0,0");
    // Inside the lower-right pixel, which covers 500390..500400 east and 5000300..5000310 north.
    EXPECT_EQ(colourAt(500390, 5000310), "255,0,0");
    // Outside the photo the picture stays white.
    EXPECT_EQ(colourAt(500420, 5000310), "255,255,255");
    EXPECT_EQ(colourAt(500390, 5000280), "255,255,255");

    // A photo with neither GeoTIFF tags nor a world file is refused with a message.
    const std::string bare = make("bare.png", "-of PNG");
    const std::string refused =
        run(std::string("QT_QPA_PLATFORM=offscreen '") + VORN_CLI + "' render '" + reach +
            "' -o '" + path("no.png") + "' --background '" + bare + "'");
    EXPECT_NE(refused.find("no GeoTIFF tags and no world file"), std::string::npos) << refused;
    // The refused render writes no output file.
    EXPECT_FALSE(fs::exists(path("no.png")));
}
#endif

}  // namespace
}  // namespace vorn::shell
