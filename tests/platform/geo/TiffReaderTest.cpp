/*
 * Checks readTiffImage and readGeoTiffReference against a grey TIFF assembled byte by byte and
 * against damaged input. The damaged cases are short or foreign headers, a strip cut short, sizes
 * a file cannot hold, every prefix of a written GeoTIFF, and GeoTIFFs with random bytes changed.
 * Each test gets a fresh folder, and store rewrites every probed file under the same name. The
 * fixture captures stderr from SetUp to TearDown and requires it to stay empty, so any message
 * libtiff prints on these inputs fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../../UniqueTempFolder.h"
#include "platform/geo/TiffReader.h"
#include "platform/geo/TiffWriter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// A little-endian grey TIFF built by hand: one strip of `stripBytes` bytes at byte
// 200 (after the directory), of which only `presentBytes` are in the file.
std::string greyTiff(std::uint32_t width, std::uint32_t height, std::uint32_t stripBytes,
                     std::uint32_t presentBytes) {
    std::string bytes;
    // put16 and put32 append low byte first, matching the "II" little-endian header.
    auto put16 = [&](std::uint32_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // Each directory entry holds one value inline. A short fills the low two of the four value
    // bytes and is padded with zeros; a long fills all four.
    auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
        put16(tag);
        put16(type);
        put32(1);
        type == 3 ? (put16(value), put16(0)) : put32(value);
    };
    constexpr std::uint32_t kShort = 3, kLong = 4;
    // The header is the byte-order mark, the number 42, and offset 8, where the directory starts
    // right after these eight bytes.
    bytes = "II";
    put16(42);
    put32(8);
    // Gives the count of entries that follow, matching the eight entry calls below.
    put16(8);
    entry(256, kLong, width);
    entry(257, kLong, height);
    entry(258, kShort, 8);
    entry(262, kShort, 1);  // black is zero
    entry(273, kLong, 200);
    entry(277, kShort, 1);
    entry(278, kLong, height);
    entry(279, kLong, stripBytes);
    // A next-directory offset of 0 ends the chain of directories.
    put32(0);
    // Header and directory take 8 + 2 + 8 * 12 + 4 = 110 bytes. Padding to 200 puts the strip at
    // the offset the directory gives.
    bytes.resize(200, '\0');
    // Strip byte i is i * 7, wrapping at 256.
    for (std::uint32_t i = 0; i < presentBytes; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}

class TiffReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = vorn::testing::uniqueTempFolder("tiffreader");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        // Every complaint of libtiff went to the caller, none to the console.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        fs::remove_all(folder_);
    }

    std::string store(const std::string& bytes) const {
        const std::string file = (folder_ / "probe.tif").string();
        // Truncates, so a shorter case never keeps bytes of a longer one.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder_;
};

TEST_F(TiffReaderTest, HandBuiltGreyImageReads) {
    // Builds 4 by 2 grey pixels from an 8-byte strip. Pixel i gets grey i * 7, so pixel 3 is
    // 0xFF151515.
    const auto image = readTiffImage(store(greyTiff(4, 2, 8, 8)));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 2);
    for (std::uint32_t i = 0; i < 8; ++i) {
        const std::uint32_t grey = (i * 7) & 0xFF;
        EXPECT_EQ(image->pixels[i], 0xFF000000u | grey << 16 | grey << 8 | grey) << i;
    }
}

TEST_F(TiffReaderTest, DamagedFilesReadAsNothing) {
    const std::string cases[] = {
        "",
        "II*",
        std::string("II*\0\x08\0\0\0", 8),        // a directory that is not there
        std::string("MM\0*\xff\xff\xff\xff", 8),  // a directory far past the end
        "GIF89a not a tiff at all",
        greyTiff(4, 2, 8, 5),                      // the strip cut short
        greyTiff(40000, 40000, 1600000000u, 100),  // a huge image claimed by a tiny file
        greyTiff(70000, 70000, 8, 8),              // more pixels than are ever decoded
        greyTiff(0, 2, 8, 8),
    };
    for (const auto& bytes : cases) {
        const std::string file = store(bytes);
        // The case's length goes into the failure message to tell the cases apart.
        EXPECT_FALSE(readTiffImage(file).has_value()) << bytes.size();
        EXPECT_FALSE(readGeoTiffReference(file).has_value()) << bytes.size();
    }
    EXPECT_FALSE(readTiffImage((folder_ / "absent.tif").string()).has_value());
    // Passes a folder instead of a file.
    EXPECT_FALSE(readGeoTiffReference(folder_.string()).has_value());
}

// Cut anywhere, a written GeoTIFF reads either as nothing or as what was written;
// with a few random bytes changed it still reads without harm.
TEST_F(TiffReaderTest, CutOrScrambledGeoTiffsAreSafe) {
    RasterImage image;
    image.width = 7;
    image.height = 4;
    // Channel steps of 9, 5 and 3 never carry for i up to 27, so pixel 27 is 0xFFF38751.
    for (std::uint32_t i = 0; i < 28; ++i) image.pixels.push_back(0xFF000000u | i * 0x090503u);
    const GeoReference geo{2, 3, 1000, 5000};
    const std::string path = (folder_ / "good.tif").string();
    ASSERT_EQ(writeTiff(path, image, geo), "");
    const std::string good = read(path);

    // Tries every prefix shorter than the whole file, starting from empty.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::string file = store(good.substr(0, length));
        const auto back = readTiffImage(file);
        if (back) {
            EXPECT_EQ(back->pixels, image.pixels) << length;
        }
        const auto reference = readGeoTiffReference(file);
        if (reference) {
            // Each field must be 0 or exactly what was written, never some other number.
            EXPECT_TRUE(reference->pixelSizeX == 0 || reference->pixelSizeX == 2) << length;
            EXPECT_TRUE(reference->originY == 0 || reference->originY == 5000) << length;
        }
    }

    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        // Round r changes 1 + r % 6 bytes, so one to six per file. A byte may be hit twice or set
        // to its old value.
        for (int change = 0; change < 1 + round % 6; ++change) {
            bytes[position(random)] = static_cast<char>(byte(random));
        }
        const std::string file = store(bytes);
        const auto back = readTiffImage(file);
        if (back) {
            // Only consistency is checked here: a positive width and one pixel for each
            // width-times-height position.
            EXPECT_GT(back->width, 0);
            EXPECT_EQ(back->pixels.size(), static_cast<std::size_t>(back->width) *
                                               static_cast<std::size_t>(back->height));
        }
        const auto reference = readGeoTiffReference(file);
        if (reference) {
            EXPECT_TRUE(std::isfinite(reference->originX) && std::isfinite(reference->originY));
            EXPECT_GE(reference->pixelSizeX, 0);
        }
    }
}

}  // namespace
}  // namespace vorn
