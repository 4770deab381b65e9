/*
 * Checks writeTiff and writeWorldFile from outside. Each written file is opened with libtiff for
 * its tags and raw rows, then read back through readTiffImage and readGeoTiffReference. When
 * listgeo is found on PATH, its listing is compared with the world file. listGeoTiff runs listgeo
 * in a forked child whose output comes back through a pipe, and listedValues pulls the numbers for
 * one tag from that text. Other tests edit the tie point bytes in place, pass codes that name no
 * system, and make writes fail, checking that failures name the file and leave the folder as it
 * was.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../UniqueTempFolder.h"
#include "platform/geo/TiffReader.h"
#include "platform/geo/TiffWriter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// 5 x 3 pixels, every one different, with an alpha that must not reach the file.
RasterImage sampleImage() {
    // Every pixel has alpha 0x40. The channels v * 17, 255 - v * 9 and v * 5 stay within a byte
    // for v up to 14, so pixel 2 is 0x4022ED0A.
    RasterImage image;
    image.width = 5;
    image.height = 3;
    for (int i = 0; i < image.width * image.height; ++i) {
        const auto v = static_cast<std::uint32_t>(i);
        image.pixels.push_back(0x40000000u | (v * 17u) << 16 | (255u - v * 9u) << 8 | v * 5u);
    }
    return image;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class TiffWriterTest : public ::testing::Test {
protected:
    // Removes leftovers of an earlier run before creating the folder, so folderEntries sees only
    // this test's files.
    void SetUp() override {
        folder_ = vorn::testing::uniqueTempFolder("tiffwriter");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
    // The field order is pixelSizeX, pixelSizeY, originX, originY, as
    // GeoTagsReadBackAsTheGeoReference compares them.
    const GeoReference geo_{0.5, 0.25, 480000.125, 4300000.75};
};

TEST_F(TiffWriterTest, UncompressedRgbWithTheSamePixels) {
    const RasterImage image = sampleImage();
    ::testing::internal::CaptureStderr();
    // Writes with no georeference and a resolution of 150. Stderr is captured from the line above
    // and must stay empty until the end of the test.
    ASSERT_EQ(writeTiff(path("a.tif"), image, std::nullopt, 150), "");

    TIFF* tiff = TIFFOpen(path("a.tif").c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samples = 0, photometric = 0, compression = 0, unit = 0;
    float xResolution = 0, yResolution = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 3u);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    EXPECT_EQ(unit, RESUNIT_INCH);
    EXPECT_EQ(xResolution, 150.0f);
    EXPECT_EQ(yResolution, 150.0f);
    // The raw rows hold R, G, B of each pixel, top row first.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    ASSERT_EQ(row.size(), 15u);
    for (std::uint32_t y = 0; y < height; ++y) {
        ASSERT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
        for (std::size_t x = 0; x < 5; ++x) {
            const std::uint32_t p = image.pixels[y * 5 + x];
            EXPECT_EQ(row[3 * x], (p >> 16) & 0xFF);
            EXPECT_EQ(row[3 * x + 1], (p >> 8) & 0xFF);
            EXPECT_EQ(row[3 * x + 2], p & 0xFF);
        }
    }
    TIFFClose(tiff);

    const auto back = readTiffImage(path("a.tif"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    std::vector<std::uint32_t> opaque;
    // The reader returns every pixel opaque, so the expected pixels are the input with alpha
    // forced to 0xFF.
    for (std::uint32_t p : image.pixels) opaque.push_back(p | 0xFF000000u);
    EXPECT_EQ(back->pixels, opaque);
    // Without a georeference the file carries no GeoTIFF tags.
    EXPECT_FALSE(readGeoTiffReference(path("a.tif")).has_value());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TiffWriterTest, GeoTagsReadBackAsTheGeoReference) {
    ASSERT_EQ(writeTiff(path("geo.tif"), sampleImage(), geo_), "");
    const auto read = readGeoTiffReference(path("geo.tif"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pixelSizeX, geo_.pixelSizeX);
    EXPECT_EQ(read->pixelSizeY, geo_.pixelSizeY);
    EXPECT_EQ(read->originX, geo_.originX);
    EXPECT_EQ(read->originY, geo_.originY);
    EXPECT_EQ(readTiffImage(path("geo.tif"))->pixels.size(), 15u);
}

// The raster position of the tie point moves the upper-left corner away from
// the tie point's world position by whole pixels.
TEST_F(TiffWriterTest, TiePointAwayFromTheCornerGivesTheCorner) {
    ASSERT_EQ(writeTiff(path("tie.tif"), sampleImage(), geo_), "");
    std::string bytes = readAll(path("tie.tif"));
    // The six doubles are the tie point's raster x, y, z followed by its world x, y, z. Searching
    // for their raw bytes finds them only where the file stores doubles in the host's byte order.
    const double written[6] = {0, 0, 0, geo_.originX, geo_.originY, 0};
    // Ties raster (2, 4) to world (originX + 1, originY - 1). With pixel sizes 0.5 and 0.25 the
    // corner is originX + 1 - 2 * 0.5 = originX across and originY - 1 + 4 * 0.25 = originY down,
    // so the reading must come out unchanged.
    const double moved[6] = {2, 4, 0, geo_.originX + 1.0, geo_.originY - 1.0, 0};
    const std::string from(reinterpret_cast<const char*>(written), sizeof written);
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so every other offset in the file stays valid.
    bytes.replace(at, sizeof moved, reinterpret_cast<const char*>(moved), sizeof moved);
    std::ofstream(path("tie.tif"), std::ios::binary) << bytes;

    const auto read = readGeoTiffReference(path("tie.tif"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->originX, geo_.originX);
    EXPECT_EQ(read->originY, geo_.originY);
}

// Where listgeo is installed, searched along PATH.
std::string findListgeo() {
    const char* searchPath = std::getenv("PATH");
    std::stringstream folders(searchPath != nullptr ? searchPath : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/listgeo";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs `listgeo -no_norm file` without a shell and returns what it printed. The
// normalised report is left out: it looks up projections this file does not name.
std::string listGeoTiff(const std::string& listgeo, const std::string& file) {
    int pipeEnds[2];
    // A failed pipe gives empty output, which the callers' size checks then report.
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    // In the child, stdout becomes the pipe's write end, so listgeo's report reaches the parent.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // execv takes the program path directly, so no shell parses the file name. If it returns,
        // the child leaves through _exit(127) without running the test process's exit handlers.
        const char* arguments[] = {listgeo.c_str(), "-no_norm", file.c_str(), nullptr};
        ::execv(listgeo.c_str(), const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // The parent closed its write end above, so read returns 0 once listgeo exits and the loop
    // ends.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // If fork failed, child is -1 and there is nothing to wait for. The read loop already ended at
    // once, since no write end was open.
    if (child > 0) ::waitpid(child, &status, 0);
    return output;
}

// The numbers on the lines below the first line that names `tag`, up to the next tag.
std::vector<double> listedValues(const std::string& listing, const std::string& tag) {
    std::istringstream lines(listing);
    std::string line;
    // Skips lines until one contains tag; the loop body is empty because the reading is the work.
    while (std::getline(lines, line) && line.find(tag) == std::string::npos) {
    }
    std::vector<double> values;
    // Stops at the next line naming any tag or at the end marker. Every number on the lines
    // between is collected, and a line that starts with a word adds nothing.
    while (std::getline(lines, line) && line.find("Tag") == std::string::npos &&
           line.find("End_Of") == std::string::npos) {
        std::istringstream numbers(line);
        double value = 0;
        while (numbers >> value) values.push_back(value);
    }
    return values;
}

// An independent GeoTIFF reader sees the same placement as the world file beside it.
TEST_F(TiffWriterTest, ListgeoAgreesWithTheWorldFile) {
    const std::string listgeo = findListgeo();
    if (listgeo.empty()) GTEST_SKIP() << "listgeo is not installed";
    ASSERT_EQ(writeTiff(path("map.tif"), sampleImage(), geo_), "");
    ASSERT_EQ(writeWorldFile(path("map.tif"), geo_), "");
    std::istringstream worldText(readAll(path("map.tfw")));
    std::vector<double> world;
    // A world file holds six numbers; the loop stops at the first token that is not a number.
    for (double value = 0; worldText >> value;) world.push_back(value);
    ASSERT_EQ(world.size(), 6u);

    const std::string listing = listGeoTiff(listgeo, path("map.tif"));
    // The pixel scale lists three numbers and the tie point six, raster position first.
    const std::vector<double> scale = listedValues(listing, "ModelPixelScaleTag");
    const std::vector<double> tiePoint = listedValues(listing, "ModelTiepointTag");
    ASSERT_EQ(scale.size(), 3u) << listing;
    ASSERT_EQ(tiePoint.size(), 6u) << listing;
    EXPECT_EQ(scale[0], world[0]);
    // The world file's fourth number is the negative of the scale's y value.
    EXPECT_EQ(scale[1], -world[3]);
    EXPECT_EQ(scale[2], 0);
    EXPECT_EQ(tiePoint[0], 0);
    EXPECT_EQ(tiePoint[1], 0);
    // Compares the tie point's world position with the world file's fifth and sixth numbers.
    EXPECT_EQ(tiePoint[3], world[4]);
    EXPECT_EQ(tiePoint[4], world[5]);
    EXPECT_NE(listing.find("ModelTypeProjected"), std::string::npos) << listing;
    EXPECT_NE(listing.find("RasterPixelIsArea"), std::string::npos) << listing;
}

// The system's code and model type, as listgeo reads the keys; a code that
// names no registered system is refused before anything is written.
TEST_F(TiffWriterTest, RegisteredSystemsAreNamedInTheKeys) {
    const std::string listgeo = findListgeo();
    if (listgeo.empty()) GTEST_SKIP() << "listgeo is not installed";
    // Each case pairs a system with the model type and the key line listgeo must print.
    struct Case {
        GeoTiffCrs crs;
        const char* model;
        const char* key;  // as listgeo names the code
    };
    for (const Case& c :
         {Case{{false, 25833}, "ModelTypeProjected", "ProjectedCSTypeGeoKey (Short,1): Code-25833"},
          Case{{true, 4258},
               "ModelTypeGeographic",
               "GeographicTypeGeoKey (Short,1): GCS_EUREF89"}}) {
        SCOPED_TRACE(c.key);
        // The fourth argument is the resolution and the fifth the system.
        ASSERT_EQ(writeTiff(path("crs.tif"), sampleImage(), geo_, 300, c.crs), "");
        const std::string listing = listGeoTiff(listgeo, path("crs.tif"));
        EXPECT_NE(listing.find(c.model), std::string::npos) << listing;
        EXPECT_NE(listing.find(c.key), std::string::npos) << listing;
    }
    // Uses codes that name no registered system; each message must contain the code.
    for (const int code : {0, -1, 32767, 70000}) {
        const std::string message =
            writeTiff(path("bad.tif"), sampleImage(), geo_, 300, GeoTiffCrs{false, code});
        EXPECT_NE(message.find(std::to_string(code)), std::string::npos) << message;
    }
    // None of the refused codes left a file.
    EXPECT_FALSE(fs::exists(path("bad.tif")));
}

TEST_F(TiffWriterTest, ReplacesAnExistingFileWhole) {
    // A shorter file with other content already sits at the target.
    std::ofstream(path("old.tif")) << "an older file";
    ASSERT_EQ(writeTiff(path("old.tif"), sampleImage(), geo_), "");
    EXPECT_TRUE(readTiffImage(path("old.tif")).has_value());
    // Only the target remains in the folder, with no temporary file beside it.
    EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"old.tif"});
}

TEST_F(TiffWriterTest, FailuresAreReportedAndLeaveNothingBehind) {
    ::testing::internal::CaptureStderr();
    // The folder is missing: nothing can be created.
    EXPECT_NE(writeTiff(path("missing/a.tif"), sampleImage(), geo_), "");
    // The target is a folder: the complete image cannot be renamed over it, and
    // the temporary file goes again.
    fs::create_directories(folder_ / "taken.tif" / "inside");
    // The target name is a folder with content, which must survive the failed write.
    const std::string message = writeTiff(path("taken.tif"), sampleImage(), geo_);
    EXPECT_NE(message.find("taken.tif"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(folder_ / "taken.tif" / "inside"));
    // Input that cannot make a file leaves an existing target as it was.
    std::ofstream(path("kept.tif")) << "kept";
    // Leaves one pixel fewer than width times height.
    RasterImage short_ = sampleImage();
    short_.pixels.pop_back();
    EXPECT_NE(writeTiff(path("kept.tif"), short_, std::nullopt), "");
    // An empty image, a resolution of 0 and a NaN pixel size each fail, and kept.tif keeps its
    // text.
    EXPECT_NE(writeTiff(path("kept.tif"), RasterImage{}, std::nullopt), "");
    EXPECT_NE(writeTiff(path("kept.tif"), sampleImage(), std::nullopt, 0), "");
    EXPECT_NE(writeTiff(path("kept.tif"), sampleImage(), GeoReference{0.5, std::nan(""), 0, 0}),
              "");
    EXPECT_EQ(readAll(path("kept.tif")), "kept");

    auto entries = folderEntries(folder_);
    std::sort(entries.begin(), entries.end());
    // Only the two names the test made remain: missing/a.tif created nothing, and no temporary
    // file is left.
    EXPECT_EQ(entries, (std::vector<std::string>{"kept.tif", "taken.tif"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vorn
