#pragma once
// Batches that collect the shapes of one layer and hand them to the canvas
// many at a time: one call per batch instead of one per shape, and no
// allocation per shape. A layer flushes before it changes the pen or brush
// or draws anything else, so the canvas sees the shapes in their order.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/Canvas.h"

namespace vorn {

class LineBatch {
public:
    explicit LineBatch(Canvas& canvas) : canvas_(canvas) {}
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void add(CanvasPoint from, CanvasPoint to) {
        if (count_ == points_.size()) flush();
        points_[count_++] = from;
        points_[count_++] = to;
    }

    void flush() {
        if (count_ > 0) canvas_.drawLines(std::span<const CanvasPoint>(points_.data(), count_));
        count_ = 0;
    }

private:
    static constexpr std::size_t kPoints = 8192;  // an even number: whole lines only

    Canvas& canvas_;
    std::array<CanvasPoint, kPoints> points_;
    std::size_t count_ = 0;
};

// Node symbols: large batches, since a raster canvas skips a symbol that a
// later one of the same batch covers exactly.
class EllipseBatch {
public:
    explicit EllipseBatch(Canvas& canvas) : canvas_(canvas) { bounds_.reserve(kBounds); }
    EllipseBatch(const EllipseBatch&) = delete;
    EllipseBatch& operator=(const EllipseBatch&) = delete;

    void add(const CanvasRect& bounds) {
        if (bounds_.size() == kBounds) flush();
        bounds_.push_back(bounds);
    }

    void flush() {
        if (!bounds_.empty()) canvas_.drawEllipses(bounds_);
        bounds_.clear();
    }

private:
    static constexpr std::size_t kBounds = 1 << 16;

    Canvas& canvas_;
    std::vector<CanvasRect> bounds_;
};

}  // namespace vorn
