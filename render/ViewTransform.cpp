#include "render/ViewTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vorn {

namespace {

// The data's extent widened by this on each side bounds the box while fitting.
constexpr double kFitBorder = 0.01;

// Finite, not inverted, and wide or high enough for the coordinates to
// resolve; one axis may lack extent (data on a line). The comparisons also
// refuse NaN.
bool mappable(const WorldBox& b) {
    return b.width() >= 0 && b.height() >= 0 && std::isfinite(b.width()) &&
           std::isfinite(b.height()) && std::max(b.width(), b.height()) >= b.minimumExtent();
}

}  // namespace

Margins Margins::forAnnotation(int base, bool axesShown, bool legendShown, int legendWidth) {
    Margins m{base, base, base, base};
    if (axesShown) {
        m.right += 720;
        m.bottom += 360;
        m.left += 360;
    } else {
        m.right -= 180;
        m.bottom -= 180;
    }
    if (legendShown) {
        m.left += legendWidth;
        m.top += 360;
    } else {
        m.left -= 180;
        m.top -= 180;
    }
    return m;
}

bool ViewTransform::fitToWindow(WorldBox& box, int logicalWidth, int logicalHeight,
                                const Margins& margins, bool fit,
                                const std::optional<std::array<double, 4>>& dataExtent) {
    // 64 bits: |INT_MIN| and a sum of large margins must not overflow.
    const std::int64_t availableWidth =
        std::llabs(std::int64_t{logicalWidth}) - std::int64_t{margins.left} - margins.right;
    const std::int64_t availableHeight =
        std::llabs(std::int64_t{logicalHeight}) - std::int64_t{margins.top} - margins.bottom;
    if (availableWidth <= 0 || availableHeight <= 0) return false;

    WorldBox b = box;
    if (fit && dataExtent) {
        const auto& e = *dataExtent;
        const double dx = (e[2] - e[0]) * kFitBorder, dy = (e[3] - e[1]) * kFitBorder;
        const WorldBox tight{std::max(b.xmin, e[0] - dx), std::max(b.ymin, e[1] - dy),
                             std::min(b.xmax, e[2] + dx), std::min(b.ymax, e[3] + dy)};
        // Data moved outside the box (or a single point) would leave an
        // inverted or empty box; keep the one there is.
        if (mappable(tight)) b = tight;
    }
    if (!mappable(b)) return false;

    const double w = static_cast<double>(availableWidth);
    const double h = static_cast<double>(availableHeight);
    const double sx = b.width() / w, sy = b.height() / h;
    double s;
    if (sy < sx) {
        s = sx;
        const double e = (h * sx - b.height()) / 2;
        b.ymin -= e;
        b.ymax += e;
    } else {
        s = sy;
        const double e = (w * sy - b.width()) / 2;
        b.xmin -= e;
        b.xmax += e;
    }

    box = b;
    scale = s;
    xOrigin = b.xmin - margins.left * s;
    yOrigin = b.ymax + margins.top * s;
    return true;
}

namespace {

int toLogical(double v) {
    if (std::isnan(v)) return 0;
    constexpr double limit = ViewTransform::kLogicalLimit;
    // The cast truncates toward zero.
    return static_cast<int>(std::clamp(v, -limit, limit));
}

}  // namespace

LogicalPoint ViewTransform::worldToLogical(double x, double y) const {
    return {toLogical((x - xOrigin) / scale + 0.5), toLogical((y - yOrigin) / scale + 0.5)};
}

WorldPoint ViewTransform::logicalToWorld(int x, int y) const {
    return {x * scale + xOrigin, y * scale + yOrigin};
}

std::optional<WorldBox> ViewTransform::rectangleToWorld(LogicalPoint start,
                                                        LogicalPoint end) const {
    if (start.x == end.x || start.y == end.y) return std::nullopt;
    const WorldPoint low = logicalToWorld(std::min(start.x, end.x), std::min(start.y, end.y));
    const WorldPoint high = logicalToWorld(std::max(start.x, end.x), std::max(start.y, end.y));
    const WorldBox box{low.x, low.y, high.x, high.y};
    const double least = box.minimumExtent();
    if (!(box.width() >= least && box.height() >= least)) return std::nullopt;
    return box;
}

}  // namespace vorn
