// Photographs read from TIFFs of every layout the photo dialog takes, the
// pieces a redraw asks for, and the GeoTIFF copy made from a world file.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../UniqueTempFolder.h"
#include "platform/geo/GeoTiffUpdate.h"
#include "platform/geo/TiffPhoto.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Each layout sets samples per pixel and storage in writeTiff. The two RGB layouts use 3,
// RgbaStrips uses 4 with an alpha sample, and Grey and Palette use 1. Only RgbTiles is written in
// tiles.
enum class Layout { RgbStrips, RgbTiles, RgbaStrips, Grey, Palette };

// The colour of pixel (x, y) of every test image: distinct along both axes.
std::uint32_t colourAt(int x, int y) {
    // Each channel wraps at 256, so large images repeat colours but neighbours still differ. Pixel
    // (10, 20) gives red 70, green 100 and blue 30, that is 0xFF46641E.
    const auto r = static_cast<std::uint32_t>(x * 7 % 256);
    const auto g = static_cast<std::uint32_t>(y * 5 % 256);
    const auto b = static_cast<std::uint32_t>((x + y) % 256);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A grey level and a palette index carry this value; the palette maps index i to (i, 255 - i, i /
// 2).
std::uint8_t levelAt(int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 11) % 256); }

// Writes an 8-bit LZW-compressed TIFF whose samples come from colourAt or levelAt, so expectedAt
// can predict what a reader returns for any pixel.
void writeTiff(const std::string& path, Layout layout, int width, int height) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    const bool rgb = layout == Layout::RgbStrips || layout == Layout::RgbTiles;
    const int samples = rgb ? 3 : layout == Layout::RgbaStrips ? 4 : 1;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    std::vector<std::uint16_t> red(256), green(256), blue(256);
    if (layout == Layout::Palette) {
        for (int i = 0; i < 256; ++i) {
            // Colormap entries are 16-bit. Multiplying by 257 puts the 8-bit value in both bytes
            // (255 becomes 65535), and expectedAt expects the 8-bit value back.
            red[i] = static_cast<std::uint16_t>(i * 257);
            green[i] = static_cast<std::uint16_t>((255 - i) * 257);
            blue[i] = static_cast<std::uint16_t>(i / 2 * 257);
        }
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                     layout == Layout::Grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    }
    if (layout == Layout::RgbaStrips) {
        // Marks the fourth sample as unassociated alpha, so the colour samples are stored without
        // being multiplied by it.
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // Fills one pixel's samples at `to`. One-sample layouts get the level, a grey value or a
    // palette index. The others get red, green and blue, plus for RGBA an alpha that alternates
    // between 255 and 0 like a checkerboard.
    auto sample = [&](int x, int y, std::uint8_t* to) {
        const std::uint32_t c = colourAt(x, y);
        if (samples == 1) {
            to[0] = levelAt(x, y);
            return;
        }
        to[0] = static_cast<std::uint8_t>(c >> 16);
        to[1] = static_cast<std::uint8_t>(c >> 8);
        to[2] = static_cast<std::uint8_t>(c);
        if (samples == 4) to[3] = (x + y) % 2 == 0 ? 255 : 0;
    };
    if (layout == Layout::RgbTiles) {
        constexpr int kTile = 64;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        // The buffer always has three samples per pixel, since only RgbTiles reaches this branch.
        std::vector<std::uint8_t> tile(kTile * kTile * 3);
        for (int ty = 0; ty < height; ty += kTile)
            for (int tx = 0; tx < width; tx += kTile) {
                // Edge tiles overhang the image, and zeroing first keeps the overhang defined. For
                // width 1500 the last column of tiles starts at 1472, and only 28 of its 64
                // columns are image.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = ty; y < std::min(height, ty + kTile); ++y)
                    for (int x = tx; x < std::min(width, tx + kTile); ++x)
                        sample(x, y, &tile[((y - ty) * kTile + (x - tx)) * 3]);
                ASSERT_GE(TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(tx),
                                        static_cast<std::uint32_t>(ty), 0, 0),
                          0);
            }
    } else {
        // Three rows per strip gives 367 strips for 1100 rows and 24 for 70.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width * samples));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                sample(x, y, &row[static_cast<std::size_t>(x * samples)]);
            // TIFFWriteScanline returns 1 on success; rows go in order from y = 0, as a compressed
            // strip needs.
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
        }
    }
    TIFFClose(tiff);
}

// Returns the packed 0xAARRGGBB pixel a reader should give for (x, y) of a file written by
// writeTiff with this layout.
std::uint32_t expectedAt(Layout layout, int x, int y) {
    switch (layout) {
        case Layout::Grey: {
            const std::uint32_t v = levelAt(x, y);
            // Copies grey level v into red, green and blue, fully opaque.
            return 0xFF000000u | (v << 16) | (v << 8) | v;
        }
        case Layout::Palette: {
            const std::uint32_t i = levelAt(x, y);
            // Mirrors the palette written above: index i gives red i, green 255 - i and blue i /
            // 2, so index 100 gives 0xFF649B32.
            return 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i / 2);
        }
        case Layout::RgbaStrips:
            // Pixels with alpha 0 are expected as 0 in every channel, not as their stored colour.
            // Pixels with alpha 255 keep colourAt's colour.
            return (x + y) % 2 == 0 ? colourAt(x, y) : 0;
        default:
            return colourAt(x, y);
    }
}

class TiffPhotoTest : public ::testing::Test {
protected:
    // Removing the folder first clears anything left by an earlier run that did not reach
    // TearDown.
    void SetUp() override {
        folder_ = testing::uniqueTempFolder("vorn_tiff_photo");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(TiffPhotoTest, EveryLayoutGivesItsPixelsAtEveryStep) {
    // 1500 by 1100 is large enough to be read piece by piece with halved
    // copies; 90 by 70 is decoded whole.
    const struct {
        Layout layout;
        const char* name;
    } layouts[] = {{Layout::RgbStrips, "rgb"},
                   {Layout::RgbTiles, "tiles"},
                   {Layout::RgbaStrips, "rgba"},
                   {Layout::Grey, "grey"},
                   {Layout::Palette, "palette"}};
    for (const auto& [layout, name] : layouts) {
        for (const auto& [width, height] : {std::pair{1500, 1100}, std::pair{90, 70}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(width));
            // Each layout and size gets its own file name, such as rgb1500.tif.
            const std::string file = path(std::string(name) + std::to_string(width) + ".tif");
            writeTiff(file, layout, width, height);
            ASSERT_TRUE(looksLikeTiff(file));
            const TiffPhotoOpening opened = openTiffPhoto(file);
            ASSERT_TRUE(opened.photo) << opened.error;
            const Photo& photo = *opened.photo;
            ASSERT_EQ(photo.width(), width);
            ASSERT_EQ(photo.height(), height);

            // Full-size pixels at the edges and across piece borders, every 1 and every 3.
            for (const int step : {1, 3}) {
                // This is the bottom-right 70 by 65 corner. For 1500 by 1100 it spans x 1430..1499
                // and y 1035..1099; for 90 by 70 it spans x 20..89 and y 5..69.
                const PixelArea area{width - 70, height - 65, width, height};
                const Photo::Sample s = photo.sample(area, step);
                // Sample counts round up: with step 3, 70 columns give 24 samples and 65 rows give
                // 22.
                ASSERT_EQ(s.image.width, (70 + step - 1) / step);
                ASSERT_EQ(s.image.height, (65 + step - 1) / step);
                // covered reports the full-size area the sample stands for; its left and right
                // edges must match the request.
                EXPECT_EQ(s.covered.left, area.left);
                EXPECT_EQ(s.covered.right, width);
                // Sample (i, j) is full-size pixel (left + i * step, top + j * step). With step 3
                // and width 1500, i = 23 is x = 1499, the last column.
                for (int j = 0; j < s.image.height; ++j)
                    for (int i = 0; i < s.image.width; ++i)
                        ASSERT_EQ(s.image.pixels[static_cast<std::size_t>(j * s.image.width + i)],
                                  expectedAt(layout, area.left + i * step, area.top + j * step))
                            << i << "," << j;
            }
        }
    }
}

TEST_F(TiffPhotoTest, AZoomedOutViewTakesAveragesFromAHalvedCopy) {
    const std::string file = path("large.tif");
    writeTiff(file, Layout::Grey, 1500, 1100);
    const TiffPhotoOpening opened = openTiffPhoto(file);
    ASSERT_TRUE(opened.photo) << opened.error;
    const Photo& photo = *opened.photo;
    // Read piece by piece: no full-size copy is held, only the halved ones.
    ASSERT_FALSE(photo.reductions().empty());
    // Takes the first reduction factor listed; the test does not assume its value.
    const int factor = photo.reductions().front();
    // The bound is an eighth of a full 4-byte-per-pixel copy of 1500 by 1100, that is 825000
    // bytes.
    EXPECT_LT(photo.bytesHeld(), std::size_t{1500} * 1100 * 4 / 8);

    const Photo::Sample s = photo.sample({0, 0, 1500, 1100}, factor);
    // The check uses integer division, so the reduced width has no partial block at the right.
    ASSERT_EQ(s.image.width, 1500 / factor);
    EXPECT_EQ(s.covered, (PixelArea{0, 0, 1500, 1100}));
    // Block (2, 3) of factor x factor pixels, averaged and rounded.
    int sum = 0;
    // Block (2, 3) starts at x = 2 * factor and y = 3 * factor. With a factor of 2, for instance,
    // levels 78, 81, 89 and 92 sum to 340, and (340 + 2) / 4 gives 85.
    for (int y = 3 * factor; y < 4 * factor; ++y)
        for (int x = 2 * factor; x < 3 * factor; ++x) sum += levelAt(x, y);
    const int n = factor * factor;
    // Adding n / 2 before dividing rounds to the nearest level, with halves going up.
    const std::uint32_t v = static_cast<std::uint32_t>((sum + n / 2) / n);
    EXPECT_EQ(s.image.pixels[static_cast<std::size_t>(3 * s.image.width + 2)],
              0xFF000000u | (v << 16) | (v << 8) | v);
}

TEST_F(TiffPhotoTest, DamagedOrForeignFilesAreRefusedWithAReason) {
    const std::string good = path("good.tif");
    writeTiff(good, Layout::RgbStrips, 1500, 1100);
    const std::string cut = path("cut.tif");
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Writes only the first half of the valid file's bytes.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    std::ofstream(path("text.tif")) << "not a tiff at all";
    // The three files are a cut file, plain text and a file that does not exist. Each must be
    // refused with an error that contains the file's path.
    for (const std::string& file : {cut, path("text.tif"), path("missing.tif")}) {
        SCOPED_TRACE(file);
        const TiffPhotoOpening opened = openTiffPhoto(file);
        EXPECT_FALSE(opened.photo);
        EXPECT_NE(opened.error.find(file), std::string::npos) << opened.error;
    }
    // The quick check on its own also rejects the text file.
    EXPECT_FALSE(looksLikeTiff(path("text.tif")));
}

TEST_F(TiffPhotoTest, AGeoTiffCopyCarriesTheNewGeoreferenceAndTheSamePixels) {
    // One tiled RGB source and one palette source, so both storage kinds go through the copy.
    for (const Layout layout : {Layout::RgbTiles, Layout::Palette}) {
        const std::string source = path("source.tif"), target = path("target.tif");
        writeTiff(source, layout, 300, 200);
        // The fields map in order to pixelScaleX, pixelScaleY, tieWorldX and tieWorldY, as the
        // checks below compare them.
        const GeoReference geo{0.5, 0.25, 480000.0, 4300000.0};
        ASSERT_EQ(copyTiffWithGeoReference(source, target, geo), "");
        const std::optional<GeoTiffTags> tags = readGeoTiffTags(target);
        ASSERT_TRUE(tags);
        EXPECT_EQ(tags->pixelScaleX, 0.5);
        EXPECT_EQ(tags->pixelScaleY, 0.25);
        EXPECT_EQ(tags->tieWorldX, 480000.0);
        EXPECT_EQ(tags->tieWorldY, 4300000.0);
        const TiffPhotoOpening copy = openTiffPhoto(target);
        ASSERT_TRUE(copy.photo) << copy.error;
        const Photo::Sample s = copy.photo->sample({0, 0, 300, 200}, 1);
        // Checks every 37th row and 41st column, from row and column 0 up to row 185 and column
        // 287.
        for (int y = 0; y < 200; y += 37)
            for (int x = 0; x < 300; x += 41)
                ASSERT_EQ(s.image.pixels[static_cast<std::size_t>(y * 300 + x)],
                          expectedAt(layout, x, y));

        // Over itself: the source may be the target.
        ASSERT_EQ(copyTiffWithGeoReference(target, target, {1, 1, 10, 20}), "");
        // Only the fourth field, 20, is checked after the copy over itself.
        EXPECT_EQ(readGeoTiffTags(target)->tieWorldY, 20.0);
    }
    // No source, or no folder for the target: told, and no file left behind.
    EXPECT_NE(copyTiffWithGeoReference(path("none.tif"), path("out.tif"), {1, 1, 0, 0}), "");
    EXPECT_FALSE(fs::exists(path("out.tif")));
    // source.tif still exists from the loop, so only the missing folder makes this copy fail.
    EXPECT_NE(copyTiffWithGeoReference(path("source.tif"), path("no/such/dir.tif"), {1, 1, 0, 0}),
              "");
    // A file that is no TIFF has no tags to read.
    std::ofstream(path("text.tif")) << "text";
    EXPECT_FALSE(readGeoTiffTags(path("text.tif")));
}

}  // namespace
}  // namespace vorn
