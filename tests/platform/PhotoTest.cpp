// A photograph's first reduced copy against block averages computed one pixel
// at a time: every channel, alpha included, rounded half up, with the partial
// blocks at the right and bottom edges averaged over the pixels they have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Photo.h"

namespace vorn {
namespace {

// Pixels of every value in every channel, so that sums of many pixels near 255
// meet pixels near 0 in the same block.
RasterImage noise(int width, int height, std::uint32_t seed) {
    RasterImage image{width, height, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t state = seed;
    for (std::uint32_t& p : image.pixels) {
        state = state * 1664525u + 1013904223u;
        p = state ^ (state >> 13);
    }
    return image;
}

std::uint32_t blockAverage(const RasterImage& image, int factor, int bx, int by) {
    std::uint64_t sums[4] = {0, 0, 0, 0};
    std::uint32_t n = 0;
    for (int y = by * factor; y < std::min((by + 1) * factor, image.height); ++y)
        for (int x = bx * factor; x < std::min((bx + 1) * factor, image.width); ++x, ++n) {
            const std::uint32_t p =
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) sums[c] += (p >> (8 * c)) & 0xFF;
        }
    std::uint32_t mean = 0;
    for (int c = 0; c < 4; ++c)
        mean |= static_cast<std::uint32_t>((sums[c] + n / 2) / n) << (8 * c);
    return mean;
}

TEST(PhotoTest, TheFirstReducedCopyHoldsTheRoundedBlockAverages) {
    const struct {
        int width, height, factor;
        std::uint32_t seed;
    } cases[] = {
        {1101, 37, 2, 1},     // odd width and height: partial blocks on both edges
        {1030, 40, 3, 2},     // a factor that is no power of two
        {1025, 17, 4, 3},     // one column and one row over whole blocks
        {1300, 300, 256, 4},  // the largest block the sums allow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.factor);
        const RasterImage image = noise(c.width, c.height, c.seed);
        const RasterPhoto photo(image, c.factor);
        ASSERT_FALSE(photo.reductions().empty());
        ASSERT_EQ(photo.reductions().front(), c.factor);
        const Photo::Sample reduced = photo.sample({0, 0, c.width, c.height}, c.factor);
        const int across = (c.width + c.factor - 1) / c.factor;
        const int down = (c.height + c.factor - 1) / c.factor;
        ASSERT_EQ(reduced.image.width, across);
        ASSERT_EQ(reduced.image.height, down);
        int wrong = 0;
        for (int by = 0; by < down; ++by)
            for (int bx = 0; bx < across; ++bx)
                if (reduced.image.pixels[static_cast<std::size_t>(by * across + bx)] !=
                    blockAverage(image, c.factor, bx, by))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }

    // White everywhere stays white, however large the block.
    RasterImage white{1300, 300, std::vector<std::uint32_t>(1300 * 300, 0xFFFFFFFFu)};
    const RasterPhoto photo(std::move(white), 256);
    for (const std::uint32_t p : photo.sample({0, 0, 1300, 300}, 256).image.pixels)
        ASSERT_EQ(p, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vorn
