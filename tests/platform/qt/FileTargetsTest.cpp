/*
 * Checks writing a Canvas drawing to SVG, PDF and raster files. Each written file is read back
 * through Qt or an outside converter. Failures must come back as a non-empty message naming the
 * path, leaving any existing file as it was and creating no new one. Each test gets its own
 * temporary folder, and one test makes that folder read-only while the process's file-permission
 * capabilities are dropped.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QImage>
#include <QSvgRenderer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/qt/ImageSurface.h"
#include "platform/qt/PdfFileTarget.h"
#include "platform/qt/RasterFileWriter.h"
#include "platform/qt/SvgFileTarget.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes exact for the "%PDF-" header check.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A little picture with lines, a translucent fill and text.
void drawSample(Canvas& canvas) {
    canvas.setMapping(Canvas::Mapping::Pixels);
    // The white ground is what the translucent red fill blends over; the PNG pixel check relies on
    // this.
    canvas.fillRectangle({0, 0, 120, 80}, {255, 255, 255});
    canvas.setPen({PenStyle::Solid, 1, {0, 0, 0}});
    canvas.setBrush(Brush::solid({255, 0, 0}, 153));
    canvas.drawPolygon(std::vector<CanvasPoint>{{10, 10}, {90, 20}, {40, 60}});
    canvas.drawLine({0, 0}, {119, 79});
    canvas.setFont({"Arial", 16});
    canvas.drawText({5, 62}, "Bed Elevation");
}

class FileTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::uniqueTempFolder("vorn_qt_files");
        fs::create_directories(folder);
    }
    void TearDown() override {
        // A test leaves the folder read-only, and remove_all needs write access to it, so
        // permissions are restored first.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(FileTargetsTest, SvgFileLoadsBackAtThePictureSize) {
    const fs::path path = folder / "picture.svg";
    ASSERT_EQ(writeSvgFile(path.string(), 120, 80, drawSample), "");
    QSvgRenderer renderer(QString::fromStdString(path.string()));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(120, 80));
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 120, 80));
    EXPECT_NE(readFile(path).find("Bed Elevation"), std::string::npos);
}

TEST_F(FileTargetsTest, SvgFileConvertsToPngWithAnOutsideTool) {
    // The test is skipped, not failed, when the converter is not installed.
    if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "rsvg-convert is not on PATH";
    }
    const fs::path svg = folder / "picture.svg";
    const fs::path png = folder / "picture.png";
    ASSERT_EQ(writeSvgFile(svg.string(), 120, 80, drawSample), "");
    // Paths are single-quoted for the shell.
    const std::string command = "rsvg-convert -o '" + png.string() + "' '" + svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(120, 80));
    // The translucent red triangle shows as a pale red over the white.
    const QRgb inside = image.pixel(45, 25);
    EXPECT_EQ(qRed(inside), 255);
    // Alpha 153 is 0.6, so green over white is 255 × 0.4 = 102; 3 allows for the converter's
    // rounding.
    EXPECT_NEAR(qGreen(inside), 102, 3);
}

TEST_F(FileTargetsTest, PdfFileIsAPdfWithOnePage) {
    const fs::path path = folder / "picture.pdf";
    int width = 0;
    ASSERT_EQ(writePdfFile(path.string(), 120, 80,
                           [&](Canvas& canvas) {
                               width = canvas.deviceWidth();
                               drawSample(canvas);
                           }),
              "");
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    EXPECT_EQ(width, 120);  // the page is the picture, at 96 pixels to the inch
}

TEST_F(FileTargetsTest, VectorTargetsReportAMissingFolder) {
    const std::string missing = (folder / "no" / "such" / "picture").string();
    EXPECT_NE(writeSvgFile(missing + ".svg", 50, 50, drawSample).find(missing), std::string::npos);
    EXPECT_NE(writePdfFile(missing + ".pdf", 50, 50, drawSample).find(missing), std::string::npos);
    // A zero width is refused before any file is created.
    EXPECT_NE(writeSvgFile((folder / "empty.svg").string(), 0, 50, drawSample), "");
    EXPECT_FALSE(fs::exists(folder / "empty.svg"));
}

TEST_F(FileTargetsTest, RasterFilesReadBackWithTheirSizeChosenByExtension) {
    ImageSurface surface(120, 80);
    drawSample(surface.canvas());
    // The extension picks the format regardless of case, as "JPG" shows.
    for (const char* name : {"picture.png", "picture.JPG", "picture.jpeg", "picture.bmp"}) {
        const fs::path path = folder / name;
        ASSERT_EQ(writeRasterFile(path.string(), surface.image()), "") << name;
        QImage back;
        ASSERT_TRUE(back.load(QString::fromStdString(path.string()))) << name;
        EXPECT_EQ(back.size(), QSize(120, 80)) << name;
    }
    QImage jpeg;
    // Loading with an explicit "JPEG" format shows the .JPG file really holds JPEG data.
    ASSERT_TRUE(jpeg.load(QString::fromStdString((folder / "picture.JPG").string()), "JPEG"));
    // A lossless format keeps every pixel.
    const QImage png(QString::fromStdString((folder / "picture.png").string()));
    // Converted back to RGB32, the PNG must equal the surface's image exactly.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), surface.image());
}

TEST_F(FileTargetsTest, RasterWriterTakesARasterImage) {
    RasterImage image;
    image.width = 3;
    image.height = 2;
    // Pixels are row-major 0xAARRGGBB: index 2 is (2, 0), blue, and index 5 is (2, 1), grey.
    image.pixels = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xff000000u, 0xffffffffu, 0xff808080u};
    const fs::path path = folder / "small.png";
    ASSERT_EQ(writeRasterFile(path.string(), image), "");
    const QImage back(QString::fromStdString(path.string()));
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(2, 0), 0xff0000ffu);
    EXPECT_EQ(back.pixel(2, 1), 0xff808080u);
}

TEST_F(FileTargetsTest, UnknownExtensionIsRefusedAndTheFileLeftAlone) {
    ImageSurface surface(10, 10);
    // A name with no extension is refused like an unknown one.
    for (const char* name : {"picture.xyz", "picture"}) {
        const fs::path path = folder / name;
        writeFile(path, "old contents");
        const std::string message = writeRasterFile(path.string(), surface.image());
        EXPECT_NE(message.find("unknown image type"), std::string::npos) << message;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_EQ(readFile(path), "old contents");
    }
    // An empty RasterImage is refused, and no file appears.
    EXPECT_NE(writeRasterFile((folder / "empty.png").string(), RasterImage{}), "");
    EXPECT_FALSE(fs::exists(folder / "empty.png"));
}

// Root writes anywhere; take away the capabilities that let it (per thread,
// so only this test's thread is affected) for as long as the guard lives.
class WithoutFileOverrides {
public:
    WithoutFileOverrides() {
        // Version 3 headers take two data structs, and pid 0 names the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        // If the capabilities can't be read, the guard stays inactive and the test skips.
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // All three capability numbers are below 32, so they sit in the first data struct.
        const unsigned mask =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        // Only the effective set is cleared; the permitted set keeps them, so the destructor can
        // raise them again.
        reduced[0].effective &= ~mask;
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileOverrides() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    bool active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

TEST_F(FileTargetsTest, UnwritableFolderLeavesTheExistingFileUntouched) {
    ImageSurface surface(10, 10);
    const fs::path path = folder / "picture.png";
    writeFile(path, "old contents");
    // Read and execute without write means no file can be created or renamed in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string message;
    {
        WithoutFileOverrides guard;
        // The skip leaves the folder read-only, and TearDown restores it.
        if (!guard.active()) GTEST_SKIP() << "cannot drop the file capabilities";
        message = writeRasterFile(path.string(), surface.image());
    }
    // Permissions are restored before the checks so the file and folder can be read normally.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_NE(message, "");
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_EQ(readFile(path), "old contents");
    // Exactly one entry shows no temporary file was left beside the original.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace vorn
