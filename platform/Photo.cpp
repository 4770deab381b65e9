/*
 * Serves pieces of a photograph at a requested step, picking single full-size pixels or, when the
 * step is coarse enough, pixels of averaged copies built once. A subclass feeds its rows to a
 * Reducer at the smallest factor, and keepReduced halves that copy again and again, so reduced_
 * holds doubling factors. sample clips the request, picks a copy and maps what it returns back to
 * full-size pixels.
 */
#include "platform/Photo.h"

#include <algorithm>
#include <bit>

namespace vorn {

namespace {

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// Halving stops once the longer side is this small: a smaller copy would never
// be asked for by a window.
constexpr int kSmallestReducedSide = 256;

}  // namespace

// Takes the pixel at every step-th column and row from the area's top-left corner: a width of 10
// at step 4 gives columns left, left+4 and left+8. Nothing here clips the area.
RasterImage sampleRaster(const RasterImage& image, PixelArea area, int step) {
    RasterImage out;
    out.width = ceilDiv(area.width(), step);
    out.height = ceilDiv(area.height(), step);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::uint32_t* to = out.pixels.data();
    for (int j = 0; j < out.height; ++j) {
        const std::uint32_t* row =
            image.pixels.data() +
            static_cast<std::size_t>(area.top + j * step) * static_cast<std::size_t>(image.width);
        for (int i = 0, x = area.left; i < out.width; ++i, x += step) *to++ = row[x];
    }
    return out;
}

Photo::Sample Photo::sample(PixelArea area, int step) const {
    step = std::max(step, 1);
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, width_);
    area.bottom = std::min(area.bottom, height_);
    if (area.empty()) return {};

    // The smallest copy whose pixels are still no coarser than a step.
    const Reduced* use = nullptr;
    // Factors rise along reduced_, so the last match is the largest factor not above the step.
    for (const Reduced& copy : reduced_)
        if (copy.factor <= step) use = &copy;
    // True for step 1, for a step below every factor, or for a photo with no copies.
    if (use == nullptr) {
        const int across = ceilDiv(area.width(), step), down = ceilDiv(area.height(), step);
        return {sampleFullSize(area, step),
                {area.left, area.top, std::min(area.left + across * step, width_),
                 std::min(area.top + down * step, height_)}};
    }
    const int f = use->factor;
    // Integer division: step 6 on a factor-4 copy gives reducedStep 1, finer than asked.
    const int reducedStep = step / f;
    // Left and top round down and right and bottom round up, so every asked pixel is covered: left
    // 5 and right 23 on a factor-8 copy give columns 0 to 3, covering full-size 0 to 24 before
    // clipping.
    const PixelArea reduced{area.left / f, area.top / f,
                            std::min(ceilDiv(area.right, f), use->image.width),
                            std::min(ceilDiv(area.bottom, f), use->image.height)};
    const int across = ceilDiv(reduced.width(), reducedStep);
    const int down = ceilDiv(reduced.height(), reducedStep);
    return {sampleRaster(use->image, reduced, reducedStep),
            {reduced.left * f, reduced.top * f,
             std::min((reduced.left + across * reducedStep) * f, width_),
             std::min((reduced.top + down * reducedStep) * f, height_)}};
}

std::size_t Photo::bytesHeld() const {
    std::size_t bytes = fullSizeBytes();
    for (const Reduced& copy : reduced_) bytes += copy.image.pixels.size() * sizeof(std::uint32_t);
    return bytes;
}

std::vector<int> Photo::reductions() const {
    std::vector<int> factors;
    for (const Reduced& copy : reduced_) factors.push_back(copy.factor);
    return factors;
}

void Photo::keepReduced(RasterImage first, int factor) {
    reduced_.clear();
    if (first.empty()) return;
    reduced_.push_back({factor, std::move(first)});
    // A 4000×3000 photo reduced from 2 keeps factors 2, 4, 8 and 16, the last copy 250×188.
    while (std::max(reduced_.back().image.width, reduced_.back().image.height) >
           kSmallestReducedSide) {
        const RasterImage& last = reduced_.back().image;
        Reducer halver(last.width, last.height, 2);
        for (int y = 0; y < last.height; ++y)
            halver.addRow(last.pixels.data() +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(last.width));
        const int next = reduced_.back().factor * 2;
        reduced_.push_back({next, halver.take()});
    }
}

Photo::Reducer::Reducer(int width, int height, int factor)
    : width_(width), height_(height), factor_(factor) {
    image_.width = ceilDiv(width, factor);
    image_.height = ceilDiv(height, factor);
    image_.pixels.reserve(static_cast<std::size_t>(image_.width) *
                          static_cast<std::size_t>(image_.height));
    sums_.assign(static_cast<std::size_t>(image_.width) * 4, 0);
}

void Photo::Reducer::addRow(const std::uint32_t* row) {
    // A block's pixels of this row are summed in two words first, red with blue
    // and alpha with green in 16-bit halves: at most 256 pixels of 255 cannot
    // carry from one half into the other. The sums in memory, which stay within
    // 32 bits for a block of at most 2^16 pixels, are then touched once a block.
    std::uint32_t* s = sums_.data();
    for (int x = 0; x < width_; s += 4) {
        const int end = std::min(x + factor_, width_);
        std::uint32_t redBlue = 0, alphaGreen = 0;
        for (; x < end; ++x) {
            const std::uint32_t p = row[x];
            redBlue += p & 0x00FF00FFu;
            alphaGreen += (p >> 8) & 0x00FF00FFu;
        }
        // With pixels as 0xAARRGGBB, redBlue holds red above blue and alphaGreen holds alpha above
        // green, so s gets red, green, blue and alpha in that order.
        s[0] += redBlue >> 16;
        s[1] += alphaGreen & 0xFFFFu;
        s[2] += redBlue & 0xFFFFu;
        s[3] += alphaGreen >> 16;
    }
    // Exactly height_ rows must come, top first; a final block row shorter than factor_ is emitted
    // when the last row arrives.
    ++rowsIn_;
    // A block row is complete, or the image ends inside one.
    if (++rowsPending_ == factor_ || rowsIn_ == height_) emitRow();
}

void Photo::Reducer::emitRow() {
    // Whole blocks of a power-of-two size (the usual halving) divide by a shift.
    const std::uint32_t whole = static_cast<std::uint32_t>(factor_ * rowsPending_);
    const int shift = std::has_single_bit(whole) ? std::countr_zero(whole) : -1;
    for (int i = 0; i < image_.width; ++i) {
        // The last column's block may be narrower, so n differs from whole and the mean divides
        // instead of shifting: width 5, factor 2 and two rows give n 2 against whole 4.
        const int columns = std::min(factor_, width_ - i * factor_);
        const std::uint32_t n = static_cast<std::uint32_t>(columns * rowsPending_);
        std::uint32_t* s = sums_.data() + static_cast<std::size_t>(i) * 4;
        const std::uint32_t half = n / 2;
        // Rounds half up: reds 10, 11, 12 and 13 sum to 46, and (46 + 2) >> 2 is 12.
        auto mean = [&](std::uint32_t sum) {
            return n == whole && shift >= 0 ? (sum + half) >> shift : (sum + half) / n;
        };
        image_.pixels.push_back((mean(s[3]) << 24) | (mean(s[0]) << 16) | (mean(s[1]) << 8) |
                                mean(s[2]));
        s[0] = s[1] = s[2] = s[3] = 0;
    }
    rowsPending_ = 0;
}

RasterPhoto::RasterPhoto(RasterImage image, int reduceFrom)
    : Photo(image.width, image.height), image_(std::move(image)) {
    // Photos up to 1024 pixels on the longer side keep no copies, so their samples always read
    // full-size pixels.
    if (image_.empty() || std::max(image_.width, image_.height) <= kSmallPhotoSide) return;
    Reducer reducer(image_.width, image_.height, reduceFrom);
    for (int y = 0; y < image_.height; ++y)
        reducer.addRow(image_.pixels.data() +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width));
    keepReduced(reducer.take(), reduceFrom);
}

RasterImage RasterPhoto::sampleFullSize(PixelArea area, int step) const {
    return sampleRaster(image_, area, step);
}

std::size_t RasterPhoto::fullSizeBytes() const {
    return image_.pixels.size() * sizeof(std::uint32_t);
}

}  // namespace vorn
