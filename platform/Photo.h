#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Canvas.h"

namespace vorn {

// A rectangle of image pixels, left and top included, right and bottom not.
struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelArea&) const = default;
};

// The decoded pixels of a photograph laid under the drawing, handed out a piece
// at a time: a redraw asks only for the part it shows, at about the density of
// the device, so its cost follows the window and not the photograph. Behind it
// the pixels are held once at full size (or read from the file piece by piece
// where the file allows) and, for views that show the photograph smaller than
// its pixels, in halved copies made once when it is opened.
class Photo {
public:
    virtual ~Photo() = default;
    Photo(const Photo&) = delete;
    Photo& operator=(const Photo&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // The pixels of `area` (clipped to the image) taken every `step` pixels across
    // and down, 0xAARRGGBB with rows top first, and the full-size pixels they cover
    // (the area widened to whole steps, but never past the image's edge). Where a
    // halved copy at most `step` times smaller exists, its averaged pixels are
    // taken instead of single full-size ones. An empty image when the area misses
    // the photograph or its pixels cannot be read any more.
    struct Sample {
        RasterImage image;
        PixelArea covered;
    };
    Sample sample(PixelArea area, int step) const;

    // Bytes held in memory for the pixels (full size and halved copies).
    std::size_t bytesHeld() const;
    // The reduction factors of the halved copies, smallest first.
    std::vector<int> reductions() const;

protected:
    Photo(int width, int height) : width_(width), height_(height) {}

    // The full-size pixels of `area` (inside the image, not empty) every `step` pixels.
    virtual RasterImage sampleFullSize(PixelArea area, int step) const = 0;
    virtual std::size_t fullSizeBytes() const = 0;

    // Averages full-size rows, fed top to bottom, into a copy `factor` times smaller.
    class Reducer {
    public:
        Reducer(int width, int height, int factor);
        void addRow(const std::uint32_t* row);
        RasterImage take() { return std::move(image_); }

    private:
        void emitRow();
        int width_;
        int height_;
        int factor_;
        int rowsIn_ = 0;
        int rowsPending_ = 0;
        RasterImage image_;
        std::vector<std::uint32_t> sums_;  // r, g, b, a per reduced column
    };

    // Keeps `first` (from a Reducer of `factor`) and halves it again until its
    // longer side is small.
    void keepReduced(RasterImage first, int factor);

private:
    struct Reduced {
        int factor = 1;
        RasterImage image;
    };
    int width_;
    int height_;
    std::vector<Reduced> reduced_;
};

// The pixels of a rectangle of `image` every `step` pixels, as Photo::sample
// describes; `area` must lie inside the image.
RasterImage sampleRaster(const RasterImage& image, PixelArea area, int step);

// A photograph whose pixels are all in memory as one RasterImage.
class RasterPhoto : public Photo {
public:
    // `reduceFrom`: the smallest factor a halved copy is made for (2, 4, ...);
    // none is made for an image that is already small.
    explicit RasterPhoto(RasterImage image, int reduceFrom = 2);

protected:
    RasterImage sampleFullSize(PixelArea area, int step) const override;
    std::size_t fullSizeBytes() const override;

private:
    RasterImage image_;
};

// Halved copies are not worth their memory below this many pixels on the longer side.
inline constexpr int kSmallPhotoSide = 1024;

}  // namespace vorn
