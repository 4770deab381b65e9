#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace vorn {

// What the raster draws of a canvas's shapes: lines of a one-pixel solid pen,
// and fills without an outline; not in XOR mode.
inline bool rasterDrawsLines(const Pen& pen, bool xorMode) {
    return !xorMode && pen.style == PenStyle::Solid && pen.width <= 1;
}
inline bool rasterDrawsFills(const Pen& pen, const Brush& brush, bool xorMode) {
    return !xorMode && pen.style == PenStyle::None && !brush.hollow;
}
// A colour as the raster takes it: 0xRRGGBB.
inline std::uint32_t rasterColour(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// Draws the two shapes of a shaded, triangulated picture straight into the
// pixels of an opaque 32-bit image: one-pixel solid lines and even-odd
// polygon fills blended with an alpha. It exists for speed only: a draw pass
// of a large network sends millions of tiny triangles and edges, and going
// through the general painter costs several times more per call. Everything
// else is left to the painter.
//
// Fill rule, the painter's: a pixel is filled when its centre lies inside the
// polygon under the even-odd rule; a centre exactly on an edge belongs to the
// side left of it, so polygons that share an edge cover each pixel along it
// exactly once. Lines cover both end pixels, one
// pixel per step along the longer axis.
// A small picture of opaque and fully transparent pixels that is drawn many
// times (a node symbol): its opaque pixels as runs along its rows, so that
// drawing it copies whole runs.
class PixelStamp {
public:
    PixelStamp() = default;
    // From a 32-bit ARGB image; pixels with an alpha below 255 are left out.
    explicit PixelStamp(const QImage& image);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend class DirectImageRaster;
    struct Run {
        int row;
        int column;
        int length;
        std::size_t first;  // in pixels_
    };
    int width_ = 0;
    int height_ = 0;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> pixels_;
};

class DirectImageRaster {
public:
    // `bits` is the first row of a width x height image with `bytesPerLine`
    // bytes per row, pixels 0xffRRGGBB.
    DirectImageRaster(std::uint8_t* bits, int width, int height, std::ptrdiff_t bytesPerLine);

    // Drawing is limited to this rectangle (intersected with the image).
    void setClip(const QRect& clip);
    void clearClip();
    const QRect& clip() const { return clip_; }
    // A raster of its own over the same pixels, for another thread: clipped
    // to this one's clip within `rows`.
    DirectImageRaster band(const QRect& rows) const;

    // Both return false, having drawn nothing, when the coordinates are too
    // far out for the direct path; the caller then draws through the painter.
    bool drawLine(QPoint from, QPoint to, std::uint32_t rgb);
    // Lines from endpoints[2i] to endpoints[2i + 1] in order, until one that
    // drawLine would refuse: returns how many were drawn.
    std::size_t drawLines(const QPoint* endpoints, std::size_t lineCount, std::uint32_t rgb);
    void setPixel(QPoint at, std::uint32_t rgb);
    // The polygon filled with the colour (0xRRGGBB) blended at `alpha`.
    bool fillPolygon(const QPoint* points, int count, std::uint32_t rgb, int alpha);
    // Where one stamp of a batch goes: its top-left and which of the
    // batch's stamps it is.
    struct StampPlacement {
        QPoint topLeft;
        int kind;
    };
    static constexpr int kStampKinds = 16;
    static constexpr int kLargestStamp = 66;  // pixels each way
    // Copies the opaque pixels of stamps[kind] with its top-left at each
    // placement in turn (at most kStampKinds stamps, none larger than
    // kLargestStamp); transparent ones leave the picture. How thousands of
    // node symbols are drawn: their few sizes at whole-pixel places. A stamp
    // that a later one of the same kind at the same place covers again is
    // skipped: it could leave no pixel of its own.
    void stamp(const PixelStamp* const* stamps, const StampPlacement* placements,
               std::size_t count);

private:
    // One edge of the polygon being filled, walked row by row from `top` to
    // before `bottom`: crossing() is the first pixel right of where it
    // crosses the current row's centre line.
    struct EdgeWalk {
        int top = 0;
        int bottom = 0;
        std::int64_t quotient = 0;
        std::int64_t remainder = 0;  // 0 <= remainder < denominator
        std::int64_t denominator = 1;
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;

        static EdgeWalk from(QPoint upper, QPoint lower, int top, int bottom);
        int crossing() const { return static_cast<int>(quotient); }
        // Without a branch: the carry of a small triangle's edge is no more
        // foreseeable than a coin.
        void step() {
            remainder += stepRemainder;
            const std::int64_t carry = remainder >= denominator ? 1 : 0;
            quotient += stepQuotient + carry;
            remainder -= denominator & -carry;
        }
    };

    // The polygon being filled: its colour opaque (0xffRRGGBB) and
    // premultiplied by alpha, and the weight 255 - alpha of what lies under it.
    struct Fill {
        std::uint32_t opaque;
        std::uint32_t premultiplied;
        std::uint32_t underWeight;
    };
    void fillTriangle(const QPoint* points, int firstRow, int endRow, Fill fill);
    void fillSpan(int y, int from, int to, Fill fill);
    // Pixels from to to - 1 of a row of `width` pixels, within the clip.
    static void fillRun(std::uint32_t* row, int from, int to, Fill fill, int width);
    void line(QPoint from, QPoint to, std::uint32_t pixel);
    void stampAt(const PixelStamp& stamp, QPoint at);

    std::uint8_t* bits_;
    int width_;
    int height_;
    std::ptrdiff_t bytesPerLine_;
    QRect clip_;
    std::vector<EdgeWalk> edges_;
    std::vector<EdgeWalk*> active_;
    std::vector<int> crossings_;
    // For each top-left a stamp may have in the clip, the kinds of stamp that
    // a later placement of the batch puts there (a bit each; all 0 between
    // batches), and which placements are drawn: made at the first large batch.
    std::vector<std::uint16_t> laterKinds_;
    // One bit for each of those top-lefts, all 0 between batches.
    std::vector<std::uint64_t> occupied_;
    std::vector<std::uint8_t> drawn_;
};

}  // namespace vorn
