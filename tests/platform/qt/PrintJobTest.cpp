/*
 * Checks that PrintJob draws one page into a PDF file or a print preview through a PageDrawing
 * callback. The fixture sets the printer's resolution and page layout before each test. The
 * callback receives a canvas at the printer's resolution and the printable area in twips, with its
 * height negative because y points up. recordAndDraw keeps the values of the last call and a count
 * of calls, so each test can compare them with the layout's paint rectangle.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/qt/PrintJob.h"
#include "tests/PdfPages.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// What the page drawing was handed.
struct SeenPage {
    // calls counts the callback's runs. The other fields hold what the last run received: the
    // logical size in twips, the canvas's dots per inch, and its size in device pixels.
    int calls = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    double dpiX = 0;
    double dpiY = 0;
    int deviceWidth = 0;
    int deviceHeight = 0;
};

PageDrawing recordAndDraw(SeenPage& seen) {
    // Each run overwrites seen with a count one higher than before. It then draws a frame and a
    // diagonal in twips, so the page is not blank.
    return [&seen](Canvas& canvas, int width, int height) {
        seen = {seen.calls + 1,
                width,
                height,
                canvas.dotsPerInchX(),
                canvas.dotsPerInchY(),
                canvas.deviceWidth(),
                canvas.deviceHeight()};
        canvas.setMapping(Canvas::Mapping::Twips);
        canvas.setPen({PenStyle::Solid, 3, {200, 0, 0}});
        canvas.setBrush(Brush::none());
        canvas.drawRectangle({0, 0, width, height});
        canvas.drawLine({0, 0}, {width, height});
    };
}

// Reads the whole file as bytes, so the PDF's text can be searched.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// There are 1440 twips per inch and 25.4 mm per inch, so about 56.69 twips per millimetre.
constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh folder, and TearDown removes it.
        folder = testing::uniqueTempFolder("vorn_print");
        fs::create_directories(folder);
        // A4 with 10 mm margins at 300 dots per inch: 190 x 277 mm to draw on.
        job.printer().setResolution(300);
        job.printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                QMarginsF(10, 10, 10, 10),
                                                QPageLayout::Millimeter));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    PrintJob job;
};

TEST_F(PrintJobTest, DrawsOnePageOfTheDrawingRectangleIntoAPdfFile) {
    const fs::path pdf = folder / "page.pdf";
    SeenPage seen;
    ASSERT_EQ(job.printToPdf(pdf.string(), recordAndDraw(seen)), "");

    const std::string bytes = readAll(pdf);
    const testing::PdfSummary written = testing::readPdfSummary(pdf);
    EXPECT_TRUE(written.isPdf);
    EXPECT_EQ(written.pages, 1);
    // "/Count 1" in the raw bytes is the page tree's page count. It is checked alongside the
    // parsed summary.
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "page.pdf");  // no temporary file left behind
    }

    // The printable area at the printer's resolution, in twips with y up.
    const QRect area = job.printer().pageLayout().paintRectPixels(300);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.dpiX, 300.0);
    EXPECT_EQ(seen.dpiY, 300.0);
    EXPECT_EQ(seen.deviceWidth, area.width());
    EXPECT_EQ(seen.deviceHeight, area.height());
    // The width in twips is the width in pixels times 1440 / 300. For example, 190 mm is about
    // 2244 pixels at 300 dpi, which gives 2244 * 4.8 = 10771 twips. The height is negated because
    // y points up.
    EXPECT_EQ(seen.logicalWidth, std::lround(area.width() * 1440.0 / 300.0));
    EXPECT_EQ(seen.logicalHeight, -std::lround(area.height() * 1440.0 / 300.0));
    // 190 x 277 mm, within half a millimetre: the paper is a whole number of
    // points and the margins whole pixels. Missing margins would be off by 20 mm.
    EXPECT_NEAR(seen.logicalWidth, 190 * kTwipsPerMillimetre, 0.5 * kTwipsPerMillimetre);
    EXPECT_NEAR(seen.logicalHeight, -277 * kTwipsPerMillimetre, 0.5 * kTwipsPerMillimetre);
}

TEST_F(PrintJobTest, TheLogicalRectangleFollowsResolutionOrientationAndMargins) {
    // At 600 dpi, Letter in landscape is 11 x 8.5 inches. Less the 0.5-inch side margins and the
    // 1-inch top and bottom margins, that leaves 10 x 6.5 inches, or 14400 x 9360 twips. The
    // tolerance of 3 allows for rounding to whole pixels, where one pixel is 2.4 twips.
    job.printer().setResolution(600);
    job.printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                            QMarginsF(0.5, 1, 0.5, 1), QPageLayout::Inch));
    SeenPage seen;
    ASSERT_EQ(job.printToPdf((folder / "wide.pdf").string(), recordAndDraw(seen)), "");
    // 11 x 8.5 inch paper less the margins: 10 x 6.5 inch.
    EXPECT_EQ(seen.dpiX, 600.0);
    EXPECT_NEAR(seen.logicalWidth, 10 * 1440, 3);
    EXPECT_NEAR(seen.logicalHeight, -6.5 * 1440, 3);
}

TEST_F(PrintJobTest, AFileThatCannotBeWrittenIsReported) {
    SeenPage seen;
    // The folder "missing" is never created, so the file cannot be opened.
    const fs::path pdf = folder / "missing" / "page.pdf";
    const std::string error = job.printToPdf(pdf.string(), recordAndDraw(seen));
    EXPECT_NE(error.find(pdf.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(pdf));
    // The callback never ran, so the file is checked before any drawing.
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(PrintJobTest, PreviewDrawsThePageThroughTheSameCallback) {
    SeenPage seen;
    bool previewShown = false;
    // The answer records whether the modal widget is a print preview and then closes it, which
    // lets preview return.
    const testing::ModalAnswer close([&previewShown](QWidget* modal) {
        previewShown = qobject_cast<QPrintPreviewDialog*>(modal) != nullptr;
        modal->close();
    });
    job.preview(nullptr, recordAndDraw(seen));
    ASSERT_TRUE(previewShown);
    const QRect area = job.printer().pageLayout().paintRectPixels(300);
    // The preview may draw the page more than once, so only at least one call is required. The
    // sizes must match those the PDF gets at the fixture's 300 dpi.
    EXPECT_GE(seen.calls, 1);
    EXPECT_EQ(seen.logicalWidth, std::lround(area.width() * 1440.0 / 300.0));
    EXPECT_EQ(seen.logicalHeight, -std::lround(area.height() * 1440.0 / 300.0));
}

}  // namespace
}  // namespace vorn
