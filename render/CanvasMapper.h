#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "render/DrawContext.h"

namespace vorn {

// DrawContext::at and ViewTransform::worldToLogical for a whole layer, with
// the same operations in the same order (so the same results) but inline: a
// layer of millions of edges, triangles or symbols spends much of its time here.
class CanvasMapper {
public:
    explicit CanvasMapper(const DrawContext& context)
        : xOrigin_(context.transform.xOrigin),
          yOrigin_(context.transform.yOrigin),
          scale_(context.transform.scale),
          twipsPerPixel_(context.scaling.twipsPerPixel),
          pixels_(context.exportImage()) {}

    LogicalPoint logical(double x, double y) const {
        return {toLogical((x - xOrigin_) / scale_ + 0.5), toLogical((y - yOrigin_) / scale_ + 0.5)};
    }

    // DrawContext::toCanvas.
    CanvasPoint toCanvas(LogicalPoint p) const {
        if (!pixels_) return {p.x, p.y};
        return {roundHalfAwayFromZero(p.x / twipsPerPixel_),
                roundHalfAwayFromZero(-p.y / twipsPerPixel_)};
    }

    CanvasPoint operator()(double x, double y) const { return toCanvas(logical(x, y)); }

private:
    static int toLogical(double v) {
        if (std::isnan(v)) return 0;
        constexpr double limit = ViewTransform::kLogicalLimit;
        return static_cast<int>(std::clamp(v, -limit, limit));
    }

    double xOrigin_, yOrigin_, scale_, twipsPerPixel_;
    bool pixels_;
};

}  // namespace vorn
