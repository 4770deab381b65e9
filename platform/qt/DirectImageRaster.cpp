#include "platform/qt/DirectImageRaster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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

std::int64_t floorDiv(std::int64_t numerator, std::int64_t positiveDenominator) {
    std::int64_t q = numerator / positiveDenominator;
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
    crossings_.reserve(16);
}

void DirectImageRaster::setClip(const QRect& clip) {
    clip_ = clip.intersected(QRect(0, 0, width_, height_));
}

void DirectImageRaster::clearClip() { clip_ = QRect(0, 0, width_, height_); }

void DirectImageRaster::stamp(const QImage& stamp, QPoint at) {
    const QRect target = QRect(at, stamp.size()).intersected(clip_);
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(stamp.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_);
        for (int x = target.left(); x <= target.right(); ++x) {
            const std::uint32_t pixel = from[x - at.x()];
            if ((pixel >> 24) == 0xffu) to[x] = pixel;
        }
    }
}

bool DirectImageRaster::drawLine(QPoint from, QPoint to, std::uint32_t rgb) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (!inRange(from) || !inRange(to)) return false;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps > kLineLengthLimit) return false;
    const int left = clip_.left();
    const int top = clip_.top();
    const int right = left + clip_.width();
    const int bottom = top + clip_.height();
    if (std::max(from.x(), to.x()) < left || std::min(from.x(), to.x()) >= right ||
        std::max(from.y(), to.y()) < top || std::min(from.y(), to.y()) >= bottom) {
        return true;
    }
    const std::uint32_t pixel = 0xff000000u | rgb;
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    const int runX = std::abs(dx);
    const int runY = std::abs(dy);
    int x = from.x();
    int y = from.y();
    const auto plot = [&] {
        if (x >= left && x < right && y >= top && y < bottom) {
            reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_)[x] = pixel;
        }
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
    return true;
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
    fillOpaque_ = 0xff000000u | rgb;
    fillPremultiplied_ = premultiplied(rgb, a);
    underWeight_ = 255u - a;

    for (int y = firstRow; y < endRow; ++y) {
        crossings_.clear();
        const QPoint* previous = &points[count - 1];
        for (int i = 0; i < count; ++i) {
            QPoint upper = *previous;
            QPoint lower = points[i];
            previous = &points[i];
            if (upper.y() == lower.y()) continue;
            if (upper.y() > lower.y()) std::swap(upper, lower);
            // Half-open in y: the edge crosses the centre line of rows
            // upper.y() to lower.y() - 1.
            if (y < upper.y() || y >= lower.y()) continue;
            // The first pixel whose centre lies right of the crossing (a
            // centre on it belongs to the pixel's left, as the painter has
            // it): floor(X + 1/2) with X = upper.x + dx * (y + 1/2 - upper.y) / dy,
            // in exact integers so that a shared edge gives the same pixel
            // from both of its polygons.
            const std::int64_t dy = lower.y() - upper.y();
            const std::int64_t dx = lower.x() - upper.x();
            const std::int64_t numerator =
                2 * std::int64_t{upper.x()} * dy + dx * (2 * std::int64_t{y - upper.y()} + 1) + dy;
            crossings_.push_back(static_cast<int>(floorDiv(numerator, 2 * dy)));
        }
        std::sort(crossings_.begin(), crossings_.end());
        for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            fillSpan(y, crossings_[k], crossings_[k + 1]);
        }
    }
    return true;
}

void DirectImageRaster::fillSpan(int y, int from, int to) {
    from = std::max(from, clip_.left());
    to = std::min(to, clip_.left() + clip_.width());
    if (from >= to) return;
    auto* row = reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_);
    if (underWeight_ == 0) {
        std::fill(row + from, row + to, fillOpaque_);
        return;
    }
    for (int x = from; x < to; ++x) {
        const std::uint32_t under = row[x];
        const std::uint32_t red = div255(((under >> 16) & 0xffu) * underWeight_);
        const std::uint32_t green = div255(((under >> 8) & 0xffu) * underWeight_);
        const std::uint32_t blue = div255((under & 0xffu) * underWeight_);
        row[x] = 0xff000000u + fillPremultiplied_ + ((red << 16) | (green << 8) | blue);
    }
}

}  // namespace vorn
