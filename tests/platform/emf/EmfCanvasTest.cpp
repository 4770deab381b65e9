/*
 * These tests draw through EmfCanvas into a fresh scratch folder, finish the file and parse it
 * back with readEmf. Records are checked by type, order and byte offset: the header, one record
 * per drawing call, pen, brush and font creation and selection, the clip saved and restored around
 * drawing, the raster operation for xor mode, images as bottom-up 24-bit bitmaps, and text
 * measurement. Other tests check that an unfinished canvas, or one whose finish fails, leaves an
 * existing target unchanged with no other file beside it. When inkscape is installed, it converts
 * the file to SVG to confirm that a real reader finds the drawing.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EmfRecordReader.h"
#include "platform/RecordingCanvas.h"
#include "platform/emf/EmfCanvas.h"
#include "tests/UniqueTempFolder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::EmfFile;
using testing::EmfRecord;
using testing::readEmf;
namespace emr = testing::emr;

// frameEllipse selects the object with this handle so that its ring is drawn without an outline.
constexpr std::uint32_t kStockNullPen = 0x80000008;

// The file is read in binary mode so its bytes are compared without line-end translation.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tests compare this listing with the target alone to show that no temporary file was left in the
// folder.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path());
    return out;
}

class EmfCanvasTest : public ::testing::Test {
protected:
    // Leftovers from an earlier run are removed first, so each test starts with an empty folder.
    void SetUp() override {
        folder_ = testing::uniqueTempFolder("emf_canvas");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A canvas on `name` in the scratch folder, 800 x 600 pixels at 96 dpi.
    std::unique_ptr<EmfCanvas> canvas(const std::string& name = "picture.emf") {
        std::string error;
        auto made = EmfCanvas::create((folder_ / name).string(), 800, 600, 96.0, error);
        // EXPECT is used instead of ASSERT because gtest's ASSERT cannot appear in a function that
        // returns a value; a failed create shows its error text here.
        EXPECT_NE(made, nullptr) << error;
        EXPECT_EQ(error, "");
        return made;
    }

    EmfFile finished(EmfCanvas& c, const std::string& name = "picture.emf") {
        // finish returns an empty string on success. An empty chainError means the record sizes
        // lead from the header to the end record.
        EXPECT_EQ(c.finish(), "");
        EmfFile file = readEmf(folder_ / name);
        EXPECT_EQ(file.chainError, "");
        return file;
    }

    fs::path folder_;
};

TEST_F(EmfCanvasTest, FileIsAHeaderThenRecordsChainedToAnEndRecord) {
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    c->drawLine({10, 10}, {200, 100});
    c->setClip({0, 0, 100, 100});
    c->drawImage({5, 5, 15, 15}, RasterImage{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}});
    c->clearClip();
    const EmfFile file = finished(*c);

    ASSERT_GE(file.records.size(), 2u);
    const EmfRecord& header = file.records.front();
    EXPECT_EQ(header.type, emr::Header);
    // At offset 40 is the format's signature, at 48 the total byte count and at 52 the number of
    // records, all of which must agree with the parsed file.
    EXPECT_EQ(header.u32(40), 0x464D4520u) << "signature";
    EXPECT_EQ(header.u32(48), file.bytes.size()) << "byte count";
    EXPECT_EQ(header.u32(52), file.records.size()) << "record count";
    EXPECT_EQ(file.records.back().type, emr::EndOfFile);
    // find returns the first match, so this shows that the only end record is the last one.
    EXPECT_EQ(file.find(emr::EndOfFile), file.records.size() - 1);
    // The picture is 800 x 600 pixels at 96 dpi: 211.67 x 158.75 mm in the
    // frame, and the reference device has 96 pixels per 25.4 mm exactly.
    EXPECT_EQ((std::vector<int>{header.i32(24), header.i32(28), header.i32(32), header.i32(36)}),
              (std::vector<int>{0, 0, 21167, 15875}));
    // Offsets 72 and 76 hold the device size in pixels and 80 and 84 the size in millimetres;
    // pixels × 254 = mm × 960 keeps exactly 96 pixels per 25.4 mm, so 960 pixels go with 254 mm.
    EXPECT_EQ(header.i32(72) * 254, header.i32(80) * 960);
    EXPECT_EQ(header.i32(76) * 254, header.i32(84) * 960);
    // No placeholder of an inserted record is left behind.
    for (const EmfRecord& r : file.of(58)) EXPECT_GE(r.i32(8), 0);
}

TEST_F(EmfCanvasTest, EachDrawingCallLeavesItsRecord) {
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    const std::vector<CanvasPoint> triangle{{10, 10}, {60, 10}, {30, 50}};
    const std::vector<CanvasPoint> path{{0, 0}, {5, 5}, {9, 0}};
    c->drawLine({1, 2}, {30, 40});
    c->drawPolyline(path);
    c->drawPolygon(triangle);
    c->drawEllipse({100, 120, 90, 110});  // corners in either order
    c->drawRectangle({5, 6, 7, 8});
    c->setPixel({3, 4}, Rgb{0, 255, 0});
    c->drawText({20, 30}, "Höhe");
    const EmfFile file = finished(*c);

    const auto moves = file.of(emr::MoveToEx);
    const auto lines = file.of(emr::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(moves[0].i32(8), 1);
    EXPECT_EQ(moves[0].i32(12), 2);
    EXPECT_EQ(lines[0].i32(8), 30);
    EXPECT_EQ(lines[0].i32(12), 40);

    // The polyline may be written in its 16-bit or its 32-bit form, so either one counts.
    EXPECT_EQ(file.of(emr::Polyline16).size() + file.of(emr::Polyline).size(), 1u);

    const auto polygons = file.of(emr::Polygon16);
    ASSERT_EQ(polygons.size(), 1u);
    // Offset 24 holds the point count, and points begin at 28 as pairs of 16-bit coordinates, 4
    // bytes per point.
    ASSERT_EQ(polygons[0].u32(24), 3u);
    EXPECT_EQ(polygons[0].i16(28 + 4 * 2), 30);  // third point
    EXPECT_EQ(polygons[0].i16(28 + 4 * 2 + 2), 50);

    const auto ellipses = file.of(emr::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ((std::vector<int>{ellipses[0].i32(8), ellipses[0].i32(12), ellipses[0].i32(16),
                                ellipses[0].i32(20)}),
              (std::vector<int>{90, 110, 100, 120}));
    EXPECT_EQ(file.of(emr::Rectangle).size(), 1u);

    const auto pixels = file.of(emr::SetPixelV);
    ASSERT_EQ(pixels.size(), 1u);
    // Colours are stored as 0x00BBGGRR, so pure green is 0x00FF00.
    EXPECT_EQ(pixels[0].u32(16), 0x00FF00u);

    const auto texts = file.of(emr::ExtTextOutW);
    ASSERT_EQ(texts.size(), 1u);
    const EmfRecord& text = texts[0];
    EXPECT_EQ(text.i32(36), 20);
    EXPECT_EQ(text.i32(40), 30);
    // Offset 36 is the reference point and 44 the character count. "ö" takes two UTF-8 bytes but
    // one UTF-16 unit, and offset 48 gives where the string starts within the record.
    ASSERT_EQ(text.u32(44), 4u) << "four UTF-16 characters from five UTF-8 bytes";
    const std::uint32_t at = text.u32(48);
    EXPECT_EQ(text.i16(at), 'H');
    EXPECT_EQ(static_cast<std::uint16_t>(text.i16(at + 2)), 0xF6u);
    EXPECT_EQ(text.i16(at + 6), 'e');
}

TEST_F(EmfCanvasTest, PenBrushAndFillModeAreRecordedAsTheCanvasSelects) {
    auto c = canvas();
    c->setPen(Pen{PenStyle::Solid, 1, Rgb{255, 0, 0}});
    c->setBrush(Brush::solid(Rgb{255, 0, 0}, 128));
    const std::vector<CanvasPoint> square{{0, 0}, {1440, 0}, {1440, -1440}, {0, -1440}};
    c->drawPolygon(square);
    const EmfFile file = finished(*c);

    bool redSolidPen = false;
    for (const EmfRecord& pen : file.of(emr::CreatePen)) {
        // A match needs style 0 (solid) at offset 12, width 1 at 16 and colour 0xFF at 24, which
        // is red in 0x00BBGGRR order.
        redSolidPen = redSolidPen || (pen.u32(12) == 0 && pen.i32(16) == 1 && pen.u32(24) == 0xFF);
    }
    EXPECT_TRUE(redSolidPen);

    // Even-odd filling is in force before the polygon.
    const std::size_t polygon = file.find(emr::Polygon16);
    const std::size_t fillMode = file.find(emr::SetPolyFillMode);
    ASSERT_LT(polygon, file.records.size());
    ASSERT_LT(fillMode, polygon);
    // Fill mode 1 is the GDI alternate mode, which is even-odd filling.
    EXPECT_EQ(file.records[fillMode].u32(8), 1u);

    // Half-transparent red over white.
    bool blendedBrush = false;
    for (const EmfRecord& brush : file.of(emr::CreateBrushIndirect)) {
        // Red at alpha 128 over white keeps red at 255 and takes green and blue to 255 × (1 −
        // 128/255) = 127, which is 0x7F7FFF in BBGGRR order.
        blendedBrush = blendedBrush || (brush.u32(12) == 0 && brush.u32(16) == 0x7F7FFFu);
    }
    EXPECT_TRUE(blendedBrush);

    // Twips become pixels, y downwards: one inch square at 96 dpi.
    const EmfRecord& square16 = file.records[polygon];
    // The third corner, (1440, −1440) twips, is one inch right and one inch down, which at 96 dpi
    // gives (96, 96) in pixels with y pointing downward.
    EXPECT_EQ(square16.i16(28 + 4 * 2), 96);
    EXPECT_EQ(square16.i16(28 + 4 * 2 + 2), 96);
}

TEST_F(EmfCanvasTest, FontHeightIsTheCellHeightInPixels) {
    using enum Canvas::Mapping;
    struct Case {
        Canvas::Mapping fontMapping;
        Canvas::Mapping textMapping;
        int height;
        int lfHeight;
    };
    // The height counts in the mapping in force when the text is drawn.
    for (const Case& k : {Case{Twips, Twips, 240, -16}, Case{Pixels, Pixels, 30, -30},
                          Case{Pixels, Twips, 300, -20}}) {
        auto c = canvas();
        c->setMapping(k.fontMapping);
        c->setFont(Font{"Arial", k.height});
        c->setMapping(k.textMapping);
        c->drawText({0, 0}, "x");
        const EmfFile file = finished(*c);
        const auto fonts = file.of(emr::ExtCreateFontIndirectW);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.back().i32(12), k.lfHeight);
        // The face name begins 28 bytes after the height field, so its first unit is the "A" of
        // "Arial".
        EXPECT_EQ(fonts.back().i16(12 + 28), 'A') << "face name";
        // The text follows the font that was selected last.
        EXPECT_GT(file.find(emr::ExtTextOutW), file.find(emr::ExtCreateFontIndirectW));
    }
}

TEST_F(EmfCanvasTest, ClipIsSavedIntersectedAndRestoredWithTheCurrentPenSelectedAgain) {
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    c->setClip({10, 20, 110, 220});
    c->setPen(Pen{PenStyle::Dotted, 2, Rgb{0, 0, 255}});
    c->drawLine({0, 0}, {300, 300});
    c->clearClip();
    c->drawLine({0, 0}, {5, 5});
    const EmfFile file = finished(*c);

    const std::size_t save = file.find(emr::SaveDC);
    const std::size_t clip = file.find(emr::IntersectClipRect);
    const std::size_t restore = file.find(emr::RestoreDC);
    ASSERT_LT(save, clip);
    ASSERT_LT(clip, restore);
    ASSERT_LT(restore, file.records.size());
    EXPECT_EQ((std::vector<int>{file.records[clip].i32(8), file.records[clip].i32(12),
                                file.records[clip].i32(16), file.records[clip].i32(20)}),
              (std::vector<int>{10, 20, 110, 220}));

    // The dotted pen made inside the clip is selected again after the
    // restore, before the next line, and the pen it replaced is deleted only
    // then (the saved state still referred to it).
    std::uint32_t dottedPen = 0;
    for (const EmfRecord& pen : file.of(emr::CreatePen)) {
        // Style 2 is the GDI dotted pen style, and offset 8 holds the handle that later
        // SelectObject records refer to.
        if (pen.u32(12) == 2) dottedPen = pen.u32(8);
    }
    ASSERT_NE(dottedPen, 0u);
    // The search starts at the restore, so it finds the line drawn after clearClip.
    const std::size_t secondLine = file.find(emr::LineTo, restore);
    bool reselected = false;
    for (std::size_t i = restore; i < secondLine; ++i) {
        reselected = reselected || (file.records[i].type == emr::SelectObject &&
                                    file.records[i].u32(8) == dottedPen);
    }
    EXPECT_TRUE(reselected);
    // No object may be deleted while the saved state exists, because the pen that was replaced
    // inside the clip could still be restored from it.
    for (std::size_t i = save; i < restore; ++i) {
        EXPECT_NE(file.records[i].type, emr::DeleteObject) << "record " << i;
    }
}

TEST_F(EmfCanvasTest, XorModeSwitchesTheRasterOperationAndBack) {
    auto c = canvas();
    c->setXorMode(true);
    c->drawRectangle({0, 0, 1000, -1000});
    c->setXorMode(false);
    const EmfFile file = finished(*c);
    const auto rops = file.of(emr::SetRop2);
    ASSERT_EQ(rops.size(), 2u);
    EXPECT_EQ(rops[0].u32(8), 10u) << "not-xor pen inverts under a black pen";
    EXPECT_EQ(rops[1].u32(8), 13u) << "copy pen";
    // The first SetRop2 record comes before the rectangle, so the rectangle is drawn in xor mode.
    EXPECT_LT(file.find(emr::SetRop2), file.find(emr::Rectangle));
}

TEST_F(EmfCanvasTest, FrameEllipseIsAnUnoutlinedRingInTheColour) {
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    c->frameEllipse({0, 0, 40, 20}, Rgb{0, 128, 0}, 3);
    // A 4 × 4 box with a rim 3 wide leaves no room inside, so the ring is written as a single
    // filled polygon.
    c->frameEllipse({100, 100, 104, 104}, Rgb{0, 128, 0}, 3);  // too small for a hole
    const EmfFile file = finished(*c);

    auto rings = file.of(emr::PolyPolygon16);
    for (const EmfRecord& r : file.of(emr::PolyPolygon)) rings.push_back(r);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].u32(24), 2u) << "outer and inner ellipse";
    EXPECT_EQ(rings[1].u32(24), 1u) << "a disc when the rim fills it";

    // Only records before the first ring are scanned, so the null pen and the green brush
    // (0x008000 in BBGGRR order) are in force when it is drawn.
    const std::size_t ring = file.find(rings[0].type);
    bool nullPen = false;
    bool greenBrush = false;
    for (std::size_t i = 0; i < ring; ++i) {
        const EmfRecord& r = file.records[i];
        if (r.type == emr::SelectObject && r.u32(8) == kStockNullPen) nullPen = true;
        if (r.type == emr::CreateBrushIndirect && r.u32(16) == 0x008000u) greenBrush = true;
    }
    EXPECT_TRUE(nullPen);
    EXPECT_TRUE(greenBrush);
    // The ring's outer points stay on the ellipse's bounds.
    const EmfRecord& r = rings[0];
    const std::uint32_t outerCount = r.u32(32);
    // Offset 32 holds the outer polygon's point count, which is followed by the inner count, so
    // the points begin at 32 + 8.
    const std::size_t points = 32 + 4 * 2;
    for (std::uint32_t k = 0; k < outerCount; ++k) {
        const int x = r.i16(points + 4 * k);
        const int y = r.i16(points + 4 * k + 2);
        EXPECT_TRUE(x >= 0 && x <= 40 && y >= 0 && y <= 20) << x << "," << y;
    }
}

TEST_F(EmfCanvasTest, ImageIsABottomUpBitmapStretchedIntoTheDeviceRectangle) {
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Twips);  // the image rectangle is in pixels regardless
    // Top row red then half-transparent blue; bottom row green then white.
    const RasterImage image{2, 2, {0xFFFF0000, 0x800000FF, 0xFF00FF00, 0xFFFFFFFF}};
    // The corners {50, 40} and {10, 20} are given in reverse, and the record stores origin (10,
    // 20) with size 40 × 20.
    c->drawImage({50, 40, 10, 20}, image);
    const EmfFile file = finished(*c);

    const auto images = file.of(emr::StretchDIBits);
    ASSERT_EQ(images.size(), 1u);
    const EmfRecord& r = images[0];
    EXPECT_EQ((std::vector<int>{r.i32(24), r.i32(28), r.i32(72), r.i32(76)}),
              (std::vector<int>{10, 20, 40, 20}))
        << "destination origin and size";
    EXPECT_EQ(r.i32(40), 2);  // source size
    EXPECT_EQ(r.i32(44), 2);
    const std::uint32_t info = r.u32(48);
    // Offset 14 of the bitmap info header is its bits-per-pixel field.
    EXPECT_EQ(r.i16(info + 14), 24) << "bits per pixel";
    const std::uint32_t bits = r.u32(56);
    ASSERT_EQ(r.u32(60), 16u) << "two rows of 6 bytes padded to 8";
    const auto byte = [&](std::uint32_t i) { return r.bytes[bits + i]; };
    // First row in the file is the image's bottom row: green, white (B, G, R order).
    EXPECT_EQ((std::vector<int>{byte(0), byte(1), byte(2)}), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ((std::vector<int>{byte(3), byte(4), byte(5)}), (std::vector<int>{255, 255, 255}));
    // Then the top row: red, and blue at alpha 128 over white.
    EXPECT_EQ((std::vector<int>{byte(8), byte(9), byte(10)}), (std::vector<int>{0, 0, 255}));
    // Blue at alpha 128 over white keeps blue at 255 and gives green and red 127, written in B, G,
    // R order.
    EXPECT_EQ((std::vector<int>{byte(11), byte(12), byte(13)}), (std::vector<int>{255, 127, 127}));
}

TEST_F(EmfCanvasTest, TextIsMeasuredByTheMeasurerOrEstimatedFromTheHeight) {
    // This measurer records the font and the mapping it has at the moment it is asked, so the test
    // can show that the canvas passed on both.
    struct FixedMeasurer : RecordingCanvas {
        Font askedFont;
        Mapping askedMapping = Mapping::Twips;
        TextExtent measureText(const std::string&) override {
            askedFont = font;
            askedMapping = mapping();
            return {123, 45};
        }
        void setFont(const Font& f) override { font = f; }
        Font font;
    };
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    c->setFont(Font{"Arial", 20});
    const TextExtent estimate = c->measureText("Höhe");
    // Without a measurer the width is estimated per character and not per UTF-8 byte: four
    // characters × 20 / 2 = 40.
    EXPECT_EQ(estimate.width, 40) << "four characters at half the height";
    EXPECT_EQ(estimate.height, 20);

    FixedMeasurer measurer;
    c->setTextMeasurer(&measurer);
    const TextExtent measured = c->measureText("abc");
    EXPECT_EQ(measured.width, 123);
    EXPECT_EQ(measured.height, 45);
    EXPECT_EQ(measurer.askedFont, (Font{"Arial", 20}));
    EXPECT_EQ(measurer.askedMapping, Canvas::Mapping::Pixels);
}

TEST_F(EmfCanvasTest, MissingFolderIsReportedAndLeavesNothing) {
    std::string error;
    const fs::path target = folder_ / "absent" / "picture.emf";
    // create fails, names the target path in its error, and leaves neither the file nor a
    // temporary in the folder.
    auto c = EmfCanvas::create(target.string(), 800, 600, 96.0, error);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_TRUE(filesIn(folder_).empty());
}

TEST_F(EmfCanvasTest, UnfinishedCanvasLeavesExistingTargetAndNoTemporary) {
    const fs::path target = folder_ / "picture.emf";
    std::ofstream(target) << "previous picture";
    {
        // The canvas is destroyed without finish, so the existing target keeps its text and no
        // temporary file is left beside it.
        auto c = canvas();
        c->drawLine({0, 0}, {100, -100});
    }
    EXPECT_EQ(readText(target), "previous picture");
    EXPECT_EQ(filesIn(folder_), std::vector<fs::path>{target});
}

TEST_F(EmfCanvasTest, FailedFinishReportsAndLeavesExistingTargetUntouched) {
    const fs::path target = folder_ / "picture.emf";
    std::ofstream(target) << "previous picture";
    auto c = canvas();
    // Two hundred text records make the file far longer than the 256-byte limit set below.
    for (int i = 0; i < 200; ++i) c->drawText({0, -240 * i}, "a line of text that fills the file");

    // Let no file of this process grow beyond 256 bytes while finishing.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that writing past the limit fails with an error instead of ending the
    // process. The limit and the handler are both restored right after finish, before any
    // assertion can return early.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = c->finish();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(readText(target), "previous picture");
    EXPECT_EQ(filesIn(folder_), std::vector<fs::path>{target});
    // A second call to finish is refused with an error.
    EXPECT_NE(c->finish(), "") << "a finished canvas cannot finish again";
}

// A reader of the format places what was drawn where it was drawn: a red line
// at exact pixel positions, an even-odd filled polygon, a clip and the text.
TEST_F(EmfCanvasTest, InkscapeReadsTheDrawingBack) {
    // The test is skipped when inkscape is not installed.
    if (std::system("command -v inkscape >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "inkscape is not installed";
    }
    auto c = canvas();
    c->setMapping(Canvas::Mapping::Pixels);
    c->setClip({5, 5, 300, 300});
    c->setPen(Pen{PenStyle::Solid, 1, Rgb{255, 0, 0}});
    c->drawLine({10, 20}, {110, 220});
    c->setBrush(Brush::solid(Rgb{0, 160, 0}));
    const std::vector<CanvasPoint> star{{150, 40}, {210, 220}, {60, 100}, {240, 100}, {90, 220}};
    c->drawPolygon(star);
    c->clearClip();
    c->setFont(Font{"Arial", 16});
    c->drawText({40, 250}, "Hello metafile");
    ASSERT_EQ(c->finish(), "");

    const fs::path svg = folder_ / "read.svg";
    // inkscape converts the metafile into a plain SVG, which is searched for the text, colours,
    // coordinates and clip.
    const std::string command =
        "inkscape '" + (folder_ / "picture.emf").string() +
        "' --export-type=svg --export-plain-svg '--export-filename=" + svg.string() +
        "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string drawing = readText(svg);
    EXPECT_NE(drawing.find("Hello metafile"), std::string::npos);
    EXPECT_NE(drawing.find("stroke:#ff0000"), std::string::npos);
    // The pixel coordinates 10,20 and 110,220 appear unchanged in the SVG, which shows that the
    // pixel mapping is one to one.
    EXPECT_NE(drawing.find("10,20"), std::string::npos);
    EXPECT_NE(drawing.find("110,220"), std::string::npos);
    EXPECT_NE(drawing.find("fill:#00a000;fill-rule:evenodd"), std::string::npos);
    EXPECT_NE(drawing.find("clip-path"), std::string::npos);
}

}  // namespace
}  // namespace vorn
