#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "platform/WorldFile.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class WorldFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = vorn::testing::uniqueTempFolder("worldfile");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void writeBytes(const std::string& file, const std::string& bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

TEST(WorldFileText, SixTabbedLinesWithNegativeYSize) {
    EXPECT_EQ(worldFileText({0.5, 0.25, 480000.125, 4300000.75}),
              "\t0.500000\n\t0.000000\n\t0.000000\n\t-0.250000\n\t480000.125000\n"
              "\t4300000.750000\n");
    // A zero y size is not written as minus zero; huge values keep all their digits.
    EXPECT_EQ(worldFileText({0, 0, -1.5, 1e20}),
              "\t0.000000\n\t0.000000\n\t0.000000\n\t0.000000\n\t-1.500000\n"
              "\t100000000000000000000.000000\n");
}

TEST(WorldFilePath, LastThreeCharactersBecomeTfw) {
    const std::pair<std::string, std::string> cases[] = {
        {"map.jpg", "map.tfw"},   {"/data/map.tif", "/data/map.tfw"},
        {"map.tiff", "map.ttfw"}, {"dir.v2/photo.jpeg", "dir.v2/photo.jtfw"},
        {"ab", "ab.tfw"},         {"", ".tfw"},
        {"abc", "tfw"},
    };
    for (const auto& [image, world] : cases) EXPECT_EQ(worldFilePath(image), world) << image;
}

TEST_F(WorldFileTest, WrittenBesideTheImageAndReadBack) {
    const GeoReference geo{0.5, 0.25, 480000.125, 4300000.75};
    ASSERT_EQ(writeWorldFile(path("photo.tiff"), geo), "");
    const auto read = readWorldFile(path("photo.ttfw"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pixelSizeX, 0.5);
    EXPECT_EQ(read->pixelSizeY, 0.25);
    EXPECT_EQ(read->originX, 480000.125);
    EXPECT_EQ(read->originY, 4300000.75);
    // Only the world file is left in the folder: no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(WorldFileTest, WriteIntoMissingFolderIsReported) {
    const std::string image = path("missing/photo.jpg");
    EXPECT_NE(writeWorldFile(image, {1, 1, 0, 0}), "");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(WorldFileTest, ReadsTheFormsFoundInTheWild) {
    struct Case {
        const char* text;
        GeoReference expected;
    };
    const Case cases[] = {
        // CR LF, spaces, a missing last line end, blank lines, exponent and plus sign.
        {"\t2.0\r\n\t0\r\n\t0\r\n\t-3.0\r\n\t100.5\r\n\t200.25", {2, 3, 100.5, 200.25}},
        {"  2  \n0\n\n0\n  -3 \n+1e2\n-7.5\n\n", {2, 3, 100, -7.5}},
        // A y size stored positive is placed like a negative one; rotation is ignored.
        {"-2\n0.1\n0.2\n3\n1\n2\nextra words after the sixth line\n", {2, 3, 1, 2}},
    };
    for (const auto& c : cases) {
        writeBytes(path("a.tfw"), c.text);
        const auto read = readWorldFile(path("a.tfw"));
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->pixelSizeX, c.expected.pixelSizeX) << c.text;
        EXPECT_EQ(read->pixelSizeY, c.expected.pixelSizeY) << c.text;
        EXPECT_EQ(read->originX, c.expected.originX) << c.text;
        EXPECT_EQ(read->originY, c.expected.originY) << c.text;
    }
}

TEST_F(WorldFileTest, NonsenseReadsAsNothing) {
    const std::string cases[] = {
        "",
        "1\n0\n0\n-1\n5\n",         // five numbers
        "1\n0\n0\n-1\n5\nsix\n",    // a word that is not a number
        "1\n0\n0\n-1\n5\n6abc\n",   // trailing garbage on a number
        "1,5\n0\n0\n-1\n5\n6\n",    // a decimal comma
        "1\n0\n0\n-1\nnan\n6\n",    // not finite
        "1\n0\n0\n-1\n1e999\n6\n",  // out of range
        std::string("1\n0\0\n0\n-1\n5\n6\n", 14),
        std::string(5000, ' ') + "1 0 0 -1 5 6",  // the numbers lie beyond what is read
        std::string("\xff\xfe\x00\x01\x80\x7f", 6),
    };
    for (const auto& bytes : cases) {
        writeBytes(path("bad.tfw"), bytes);
        EXPECT_FALSE(readWorldFile(path("bad.tfw")).has_value()) << bytes;
    }
    EXPECT_FALSE(readWorldFile(path("absent.tfw")).has_value());
    EXPECT_FALSE(readWorldFile(folder_.string()).has_value());
}

TEST_F(WorldFileTest, ThePhotoDialogReadsLineByLineAsAtofDoes) {
    const struct {
        const char* bytes;
        WorldFileLines lines;
    } cases[] = {
        // CR LF, tabs and blanks around; the last line without its line break.
        {"\t0.5\r\n 0\r\n0\r\n-0.5\t\r\n480000.25\r\n4300000.75",
         {0.5, 0, 0, -0.5, 480000.25, 4300000.75}},
        // Trailing text after a number; a line that is no number is 0; a missing line is 0.
        {"2 m\nabc\n+1e-3\n-2\n\n7", {2, 0, 0.001, -2, 0, 7}},
        {"1\n2\n3", {1, 2, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeBytes(path("w.tfw"), c.bytes);
        EXPECT_EQ(readWorldFileLines(path("w.tfw")), c.lines);
    }
    // Only the first 499 bytes count: a sixth line starting after them reads as 0.
    writeBytes(path("long.tfw"), "1\n2\n3\n4\n5\n" + std::string(500, ' ') + "6\n");
    EXPECT_EQ((*readWorldFileLines(path("long.tfw")))[5], 0.0);
    EXPECT_FALSE(readWorldFileLines(path("missing.tfw")));

    EXPECT_EQ(worldFileLinesText({0.5, 0, 0, -0.5, 480000.25, 4300000.75}),
              "\t0.500000\r\n\t0.000000\r\n\t0.000000\r\n\t-0.500000\r\n\t480000.250000\r\n"
              "\t4300000.750000\r\n");
}

TEST_F(WorldFileTest, EachImageKindFindsItsOwnWorldFileNames) {
    EXPECT_EQ(worldFileCandidates("/d/a.tif"),
              (std::vector<std::string>{"/d/a.tfw", "/d/a.tifw", "/d/a.wld"}));
    EXPECT_EQ(worldFileCandidates("/d/a.tiff"),
              (std::vector<std::string>{"/d/a.tfw", "/d/a.tiffw", "/d/a.wld", "/d/a.ttfw"}));
    EXPECT_EQ(worldFileCandidates("/d/a.jpg"),
              (std::vector<std::string>{"/d/a.jgw", "/d/a.jpgw", "/d/a.wld", "/d/a.tfw"}));
    EXPECT_EQ(worldFileCandidates("/d/a.jpeg").front(), "/d/a.jgw");
    EXPECT_EQ(worldFileCandidates("/d/a.png").front(), "/d/a.pgw");
    EXPECT_EQ(worldFileCandidates("/d/a.bmp")[1], "/d/a.bmpw");
    EXPECT_EQ(worldFileCandidates("/d/A.JPG"),
              (std::vector<std::string>{"/d/A.JGW", "/d/A.JPGW", "/d/A.jgw", "/d/A.jpgw",
                                        "/d/A.wld", "/d/A.tfw"}));
    // The first that exists is found, and written over; otherwise the short form is made.
    EXPECT_EQ(findWorldFile(path("p.jpg")), "");
    EXPECT_EQ(worldFileForWriting(path("p.jpg")), path("p.jgw"));
    writeBytes(path("p.jpgw"), "1\n0\n0\n-1\n0\n0\n");
    EXPECT_EQ(findWorldFile(path("p.jpg")), path("p.jpgw"));
    EXPECT_EQ(worldFileForWriting(path("p.jpg")), path("p.jpgw"));
}

TEST(WorldFileLinesPlacement, ZeroSizesAndRotationAreRefusedTheRestPlacedByCorner) {
    EXPECT_FALSE(worldFileRefusal({0.5, 0, 0, -0.5, 10, 20}));
    EXPECT_NE(worldFileRefusal({0, 0, 0, -0.5, 10, 20})->find("pixel size of 0"),
              std::string::npos);
    EXPECT_NE(worldFileRefusal({0.5, 0, 0, 0, 10, 20})->find("pixel size of 0"), std::string::npos);
    EXPECT_NE(worldFileRefusal({0.5, 0.01, 0, -0.5, 10, 20})->find("rotated"), std::string::npos);
    EXPECT_NE(worldFileRefusal({0.5, 0, -0.01, -0.5, 10, 20})->find("rotated"), std::string::npos);
    // Lines 5 and 6 are the centre of the upper-left pixel; the origin is its corner,
    // with the y size taken without its sign.
    const GeoReference north = georeferenceOf({0.5, 0, 0, -0.25, 100.25, 200.125});
    const GeoReference south = georeferenceOf({0.5, 0, 0, 0.25, 100.25, 200.125});
    for (const GeoReference& g : {north, south}) {
        EXPECT_EQ(g.pixelSizeX, 0.5);
        EXPECT_EQ(g.pixelSizeY, 0.25);
        EXPECT_EQ(g.originX, 100.0);
        EXPECT_EQ(g.originY, 200.25);
    }
}

}  // namespace
}  // namespace vorn
