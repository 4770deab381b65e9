#include "platform/qt/DirectImageRaster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// Beyond this the exact integer arithmetic below could overflow; such
// coordinates only arise far outside any image and go to the painter.
constexpr int kCoordinateLimit = 1 << 24;
// Longer lines are walked pixel by pixel only when they are this short.
constexpr int kLineLengthLimit = 1 << 16;

bool inRange(QPoint p) {
    return std::abs(p.x()) < kCoordinateLimit && std::abs(p.y()) < kCoordinateLimit;
}

// floor(numerator / denominator) through a division of doubles, several times
// quicker than one of 64-bit integers. The quotient is exact to within one
// while |numerator| < 2^53 (the rounded quotient lies nearer the true one
// than 1 / denominator, the nearest a quotient that is not whole comes to a
// whole number), and the product tells which.
std::int64_t floorDiv(std::int64_t numerator, std::int64_t positiveDenominator) {
    auto q = static_cast<std::int64_t>(static_cast<double>(numerator) /
                                       static_cast<double>(positiveDenominator));
    if (q * positiveDenominator > numerator) --q;
    return q;
}

// x / 255 rounded, for x up to 255 * 255 (the painter's own rounding).
std::uint32_t div255(std::uint32_t x) { return (x + (x >> 8) + 0x80u) >> 8; }

std::uint32_t premultiplied(std::uint32_t rgb, std::uint32_t alpha) {
    return (div255(((rgb >> 16) & 0xffu) * alpha) << 16) |
           (div255(((rgb >> 8) & 0xffu) * alpha) << 8) | div255((rgb & 0xffu) * alpha);
}

}  // namespace

DirectImageRaster::DirectImageRaster(std::uint8_t* bits, int width, int height,
                                     std::ptrdiff_t bytesPerLine)
    : bits_(bits), width_(width), height_(height), bytesPerLine_(bytesPerLine) {
    clearClip();
    edges_.reserve(16);
    active_.reserve(16);
    crossings_.reserve(16);
}

void DirectImageRaster::setClip(const QRect& clip) {
    clip_ = clip.intersected(QRect(0, 0, width_, height_));
}

void DirectImageRaster::clearClip() { clip_ = QRect(0, 0, width_, height_); }

DirectImageRaster DirectImageRaster::band(const QRect& rows) const {
    DirectImageRaster raster(bits_, width_, height_, bytesPerLine_);
    raster.setClip(clip_.intersected(rows));
    return raster;
}

PixelStamp::PixelStamp(const QImage& image) : width_(image.width()), height_(image.height()) {
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width_;) {
            if ((row[x] >> 24) != 0xffu) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width_ && (row[x] >> 24) == 0xffu) ++x;
            runs_.push_back({y, from, x - from, pixels_.size()});
            pixels_.insert(pixels_.end(), row + from, row + x);
        }
    }
}

namespace {

// A few pixels copied in line: a stamp's runs are a few pixels long, too short
// for a call of the library's copy to pay.
void copyPixels(std::uint32_t* to, const std::uint32_t* from, int count) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
    if (i + 2 <= count) {
        std::uint64_t two;
        std::memcpy(&two, from + i, sizeof two);
        std::memcpy(to + i, &two, sizeof two);
        i += 2;
    }
    if (i < count) to[i] = from[i];
}

}  // namespace

void DirectImageRaster::stampAt(const PixelStamp& stamp, QPoint at) {
    const int left = clip_.left();
    const int top = clip_.top();
    const int right = left + clip_.width();
    const int bottom = top + clip_.height();
    for (const PixelStamp::Run& run : stamp.runs_) {
        const int y = at.y() + run.row;
        if (y < top || y >= bottom) continue;
        const int from = std::max(at.x() + run.column, left);
        const int to = std::min(at.x() + run.column + run.length, right);
        if (from >= to) continue;
        const std::uint32_t* source =
            stamp.pixels_.data() + run.first + (from - at.x() - run.column);
        auto* row = reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_);
        copyPixels(row + from, source, to - from);
    }
}

void DirectImageRaster::stamp(const PixelStamp* const* stamps, const StampPlacement* placements,
                              std::size_t count) {
    static_assert(kStampKinds <= 16, "one bit per kind in laterKinds_");
    // Below this many stamps, looking for repeats costs more than it saves.
    constexpr std::size_t kRepeatSearch = 64;
    if (clip_.isEmpty()) return;
    const auto meets = [&](const StampPlacement& s) {
        const PixelStamp& stamp = *stamps[s.kind];
        return s.topLeft.x() > clip_.left() - stamp.width_ &&
               s.topLeft.x() < clip_.left() + clip_.width() &&
               s.topLeft.y() > clip_.top() - stamp.height_ &&
               s.topLeft.y() < clip_.top() + clip_.height();
    };
    if (count < kRepeatSearch) {
        for (std::size_t i = 0; i < count; ++i)
            if (meets(placements[i])) stampAt(*stamps[placements[i].kind], placements[i].topLeft);
        return;
    }
    // Top-lefts of stamps that meet the clip lie in a box spanX x spanY from (x0, y0).
    const int x0 = clip_.left() - kLargestStamp;
    const int y0 = clip_.top() - kLargestStamp;
    const auto spanX = static_cast<std::size_t>(clip_.width() + kLargestStamp);
    const std::size_t cells = spanX * static_cast<std::size_t>(clip_.height() + kLargestStamp);
    if (laterKinds_.size() < cells) laterKinds_.assign(cells, 0);
    const auto cell = [&](QPoint p) {
        return static_cast<std::size_t>(p.y() - y0) * spanX + static_cast<std::size_t>(p.x() - x0);
    };
    // Whether two stamps of the batch share a place at all, with one bit a
    // place: most batches of a zoomed view have none, and then the table of
    // kinds below, sixteen times the size, is left alone.
    const std::size_t words = (cells + 63) / 64;
    if (occupied_.size() < words) occupied_.assign(words, 0);
    std::size_t looked = 0;
    bool shared = false;
    for (; looked < count && !shared; ++looked) {
        if (!meets(placements[looked])) continue;
        const std::size_t c = cell(placements[looked].topLeft);
        const std::uint64_t bit = std::uint64_t{1} << (c % 64);
        shared = (occupied_[c / 64] & bit) != 0;
        occupied_[c / 64] |= bit;
    }
    for (std::size_t i = 0; i < looked; ++i)
        if (meets(placements[i])) occupied_[cell(placements[i].topLeft) / 64] = 0;
    if (!shared) {
        for (std::size_t i = 0; i < count; ++i)
            if (meets(placements[i])) stampAt(*stamps[placements[i].kind], placements[i].topLeft);
        return;
    }
    drawn_.assign(count, 0);
    for (std::size_t i = count; i-- > 0;) {
        const StampPlacement& s = placements[i];
        if (!meets(s)) continue;
        std::uint16_t& later = laterKinds_[cell(s.topLeft)];
        const auto bit = static_cast<std::uint16_t>(1u << s.kind);
        if ((later & bit) != 0) continue;
        later = static_cast<std::uint16_t>(later | bit);
        drawn_[i] = 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (drawn_[i] == 0) continue;
        stampAt(*stamps[placements[i].kind], placements[i].topLeft);
        laterKinds_[cell(placements[i].topLeft)] = 0;
    }
}

void DirectImageRaster::setPixel(QPoint at, std::uint32_t rgb) {
    if (!clip_.contains(at)) return;
    reinterpret_cast<std::uint32_t*>(bits_ + at.y() * bytesPerLine_)[at.x()] = 0xff000000u | rgb;
}

bool DirectImageRaster::drawLine(QPoint from, QPoint to, std::uint32_t rgb) {
    const QPoint endpoints[2] = {from, to};
    return drawLines(endpoints, 1, rgb) == 1;
}

std::size_t DirectImageRaster::drawLines(const QPoint* endpoints, std::size_t lineCount,
                                         std::uint32_t rgb) {
    const std::uint32_t pixel = 0xff000000u | rgb;
    for (std::size_t i = 0; i < lineCount; ++i) {
        const QPoint from = endpoints[2 * i];
        const QPoint to = endpoints[2 * i + 1];
        if (!inRange(from) || !inRange(to)) return i;
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        if (steps > kLineLengthLimit) return i;
        line(from, to, pixel);
    }
    return lineCount;
}

void DirectImageRaster::line(QPoint from, QPoint to, std::uint32_t pixel) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int left = clip_.left();
    const int top = clip_.top();
    const int right = left + clip_.width();
    const int bottom = top + clip_.height();
    const int minX = std::min(from.x(), to.x());
    const int maxX = std::max(from.x(), to.x());
    const int minY = std::min(from.y(), to.y());
    const int maxY = std::max(from.y(), to.y());
    if (maxX < left || minX >= right || maxY < top || minY >= bottom) return;
    // A line within the clip needs no test per pixel: most of a network's are.
    const bool within = minX >= left && maxX < right && minY >= top && maxY < bottom;
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    const int runX = std::abs(dx);
    const int runY = std::abs(dy);
    if (within) {
        // The same steps as below, through a pointer that moves by a pixel
        // or a row.
        auto* at = reinterpret_cast<std::uint32_t*>(bits_ + from.y() * bytesPerLine_) + from.x();
        const std::ptrdiff_t rowStep =
            stepY * (bytesPerLine_ / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)));
        // Without a branch per pixel: whether a step goes aside follows the
        // line's slope, which a branch predictor cannot.
        // The pointer moves only to pixels of the line, never past its end.
        const auto walk = [&](int run, int across, std::ptrdiff_t along, std::ptrdiff_t aside) {
            int error = run / 2;
            *at = pixel;
            for (int i = 1; i <= run; ++i) {
                error -= across;
                const int below = error >> 31;  // all ones when the error fell below 0
                at += along + (aside & below);
                error += run & below;
                *at = pixel;
            }
        };
        if (runX >= runY)
            walk(runX, runY, stepX, rowStep);
        else
            walk(runY, runX, rowStep, stepX);
        return;
    }
    int x = from.x();
    int y = from.y();
    const auto plot = [&] {
        if (x >= left && x < right && y >= top && y < bottom)
            reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_)[x] = pixel;
    };
    if (runX >= runY) {
        int error = runX / 2;
        for (int i = 0; i <= runX; ++i, x += stepX) {
            plot();
            error -= runY;
            if (error < 0) {
                y += stepY;
                error += runX;
            }
        }
    } else {
        int error = runY / 2;
        for (int i = 0; i <= runY; ++i, y += stepY) {
            plot();
            error -= runX;
            if (error < 0) {
                x += stepX;
                error += runY;
            }
        }
    }
}

// The first pixel whose centre lies right of the crossing with the centre
// line of row y (a centre on it belongs to the pixel's left, as the painter
// has it): floor(X + 1/2) with X = upper.x + dx * (y + 1/2 - upper.y) / dy,
// in exact integers so that a shared edge gives the same pixel from both of
// its polygons. It is kept as a quotient and remainder of the denominator
// 2 dy, and each row on adds 2 dx to the numerator.
inline DirectImageRaster::EdgeWalk DirectImageRaster::EdgeWalk::from(QPoint upper, QPoint lower,
                                                                     int top, int bottom) {
    const std::int64_t dy = lower.y() - upper.y();
    const std::int64_t dx = lower.x() - upper.x();
    const std::int64_t numerator =
        2 * std::int64_t{upper.x()} * dy + dx * (2 * std::int64_t{top - upper.y()} + 1) + dy;
    EdgeWalk edge;
    edge.top = top;
    edge.bottom = bottom;
    edge.denominator = 2 * dy;
    // Below 2^52 in magnitude, as the coordinates lie within kCoordinateLimit.
    edge.quotient = floorDiv(numerator, edge.denominator);
    edge.remainder = numerator - edge.quotient * edge.denominator;
    if (bottom - top > 1) {  // an edge over one row takes no step
        edge.stepQuotient = floorDiv(2 * dx, edge.denominator);
        edge.stepRemainder = 2 * dx - edge.stepQuotient * edge.denominator;
    }
    return edge;
}

bool DirectImageRaster::fillPolygon(const QPoint* points, int count, std::uint32_t rgb, int alpha) {
    if (count < 3 || alpha <= 0) return true;
    int minY = points[0].y();
    int maxY = minY;
    int minX = points[0].x();
    int maxX = minX;
    for (int i = 0; i < count; ++i) {
        if (!inRange(points[i])) return false;
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
    }
    // Pixel rows whose centres y + 0.5 lie between the extreme vertices.
    const int firstRow = std::max(minY, clip_.top());
    const int endRow = std::min(maxY, clip_.top() + clip_.height());
    if (firstRow >= endRow || maxX < clip_.left() || minX >= clip_.left() + clip_.width()) {
        return true;
    }
    const auto a = static_cast<std::uint32_t>(std::min(alpha, 255));
    const Fill fill{0xff000000u | rgb, premultiplied(rgb, a), 255u - a};
    if (count == 3) {
        fillTriangle(points, firstRow, endRow, fill);
        return true;
    }

    edges_.clear();
    const QPoint* previous = &points[count - 1];
    for (int i = 0; i < count; ++i) {
        QPoint upper = *previous;
        QPoint lower = points[i];
        previous = &points[i];
        if (upper.y() == lower.y()) continue;
        if (upper.y() > lower.y()) std::swap(upper, lower);
        // Half-open in y: the edge crosses the centre lines of rows upper.y()
        // to lower.y() - 1; only those within the rows filled are walked.
        const int top = std::max(upper.y(), firstRow);
        const int bottom = std::min(lower.y(), endRow);
        if (top < bottom) edges_.push_back(EdgeWalk::from(upper, lower, top, bottom));
    }

    // Rows in runs over which the same edges cross: most polygons have two
    // at a time, whose crossings need no sorting.
    for (int y = firstRow; y < endRow;) {
        int runEnd = endRow;
        active_.clear();
        for (EdgeWalk& edge : edges_) {
            if (edge.top > y) {
                runEnd = std::min(runEnd, edge.top);
            } else if (edge.bottom > y) {
                runEnd = std::min(runEnd, edge.bottom);
                active_.push_back(&edge);
            }
        }
        if (active_.size() == 2) {
            EdgeWalk& left = *active_[0];
            EdgeWalk& right = *active_[1];
            for (; y < runEnd; ++y) {
                const int a0 = left.crossing();
                const int b0 = right.crossing();
                fillSpan(y, std::min(a0, b0), std::max(a0, b0), fill);
                left.step();
                right.step();
            }
            continue;
        }
        for (; y < runEnd; ++y) {
            crossings_.clear();
            for (EdgeWalk* edge : active_) {
                // Sorted as they come: a row has few crossings.
                const int x = edge->crossing();
                crossings_.insert(std::upper_bound(crossings_.begin(), crossings_.end(), x), x);
                edge->step();
            }
            for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
                fillSpan(y, crossings_[k], crossings_[k + 1], fill);
            }
        }
    }
    return true;
}

void DirectImageRaster::fillSpan(int y, int from, int to, Fill fill) {
    from = std::max(from, clip_.left());
    to = std::min(to, clip_.left() + clip_.width());
    if (from >= to) return;
    fillRun(reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_), from, to, fill, width_);
}

inline void DirectImageRaster::fillRun(std::uint32_t* row, int from, int to, Fill fill, int width) {
    if (fill.underWeight == 0) {
        std::fill(row + from, row + to, fill.opaque);
        return;
    }
    int x = from;
#ifdef __SSE2__
    // Four pixels at a time, with the same arithmetic as the loop below: each
    // channel's product with the weight fits 16 bits, and so does the
    // rounding of div255; the colour is added to the whole pixel, so a carry
    // between channels comes out as in the loop.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(fill.underWeight));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i colourChannels = _mm_set1_epi32(0x00ffffff);
    const __m128i added = _mm_set1_epi32(static_cast<int>(0xff000000u + fill.premultiplied));
    const auto scaled = [&](__m128i channels) {
        const __m128i product = _mm_mullo_epi16(channels, weight);
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half), 8);
    };
    const auto blended = [&](__m128i under) {
        const __m128i low = scaled(_mm_unpacklo_epi8(under, zero));
        const __m128i high = scaled(_mm_unpackhi_epi8(under, zero));
        const __m128i kept = _mm_and_si128(_mm_packus_epi16(low, high), colourChannels);
        return _mm_add_epi32(kept, added);
    };
    for (; x + 4 <= to; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        _mm_storeu_si128(at, blended(_mm_loadu_si128(at)));
    }
    // The last one to three pixels (most runs of a zoomed view's small
    // triangles are this short) as four, the pixels beyond the run written
    // back as they were, where the row has them.
    if (x < to && x + 4 <= width) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i under = _mm_loadu_si128(at);
        const __m128i inRun = _mm_cmplt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(to - x));
        _mm_storeu_si128(
            at, _mm_or_si128(_mm_and_si128(inRun, blended(under)), _mm_andnot_si128(inRun, under)));
        return;
    }
#endif
    for (; x < to; ++x) {
        const std::uint32_t under = row[x];
        const std::uint32_t red = div255(((under >> 16) & 0xffu) * fill.underWeight);
        const std::uint32_t green = div255(((under >> 8) & 0xffu) * fill.underWeight);
        const std::uint32_t blue = div255((under & 0xffu) * fill.underWeight);
        row[x] = 0xff000000u + fill.premultiplied + ((red << 16) | (green << 8) | blue);
    }
}

// The general walk below for three corners, without its lists: the shading
// of a zoomed view fills hundreds of thousands of small triangles.
void DirectImageRaster::fillTriangle(const QPoint* points, int firstRow, int endRow, Fill fill) {
    QPoint top = points[0], middle = points[1], bottom = points[2];
    if (middle.y() < top.y()) std::swap(top, middle);
    if (bottom.y() < middle.y()) std::swap(middle, bottom);
    if (middle.y() < top.y()) std::swap(top, middle);
    // The rows filled lie within top.y() to bottom.y() - 1, so the long edge
    // crosses every one of them, and the two short ones share them out.
    EdgeWalk longEdge = EdgeWalk::from(top, bottom, firstRow, endRow);
    const int split = std::clamp(middle.y(), firstRow, endRow);
    // Members copied: a pixel written could otherwise be one of them, for all
    // the compiler knows, and they would be read again after every write.
    const int left = clip_.left();
    const int right = left + clip_.width();
    const int width = width_;
    const std::ptrdiff_t bytesPerLine = bytesPerLine_;
    std::uint8_t* rowBits = bits_ + firstRow * bytesPerLine;
    const auto fillRows = [&](EdgeWalk& shortEdge) {
        for (int y = shortEdge.top; y < shortEdge.bottom; ++y, rowBits += bytesPerLine) {
            const int a = longEdge.crossing();
            const int b = shortEdge.crossing();
            const int from = std::max(std::min(a, b), left);
            const int to = std::min(std::max(a, b), right);
            if (from < to)
                fillRun(reinterpret_cast<std::uint32_t*>(rowBits), from, to, fill, width);
            longEdge.step();
            shortEdge.step();
        }
    };
    if (firstRow < split) {
        EdgeWalk upper = EdgeWalk::from(top, middle, firstRow, split);
        fillRows(upper);
    }
    if (split < endRow) {
        EdgeWalk lower = EdgeWalk::from(middle, bottom, split, endRow);
        fillRows(lower);
    }
}

}  // namespace vorn
