#include "render/Shading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "platform/Rounding.h"
#include "render/CanvasMapper.h"
#include "render/CullingIndex.h"
#include "render/DrawContext.h"
#include "render/ListWalk.h"

namespace vorn {

namespace {

constexpr Rgb kContourEndColour{0, 255, 0};

// A corner to shade: stored world position and the shaded parameter there.
struct Corner {
    double x;
    double y;
    double value;
};

// Strictly inside, as WorldBox::isInsideBox, inline.
inline bool strictlyInside(const WorldBox& b, double x, double y) {
    return b.xmin < x && x < b.xmax && b.ymin < y && y < b.ymax;
}

Corner cornerOf(const Node& node, std::int32_t parameterIndex) {
    return {node.x, node.y, node.parameter(parameterIndex)};
}

// The point on the edge from `from` to `to` at distance min(limit, edge length)
// from `from`, with the parameter interpolated linearly as a node interpolated
// from the two ends would carry it.
Corner pulledIn(const Corner& from, const Corner& to, double limit) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (!(length > limit)) return to;
    const double t = limit / length;
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
            from.value + t * (to.value - from.value)};
}

// Fills triangles band by band with one brush change per colour change and no
// heap work per triangle: what the shading layer does a million times a pass.
class BandShader {
public:
    BandShader(const DrawContext& context, const ColourRange& range, const Palette& palette,
               int opacity)
        : context_(context),
          at_(context),
          range_(range),
          palette_(palette),
          alpha_(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255))) {
        context_.canvas.setPen(Pen{PenStyle::None, 1, {}});
    }

    void shade(const Corner& a, const Corner& b, const Corner& c) {
        const std::array<const Corner*, 3> corners{&a, &b, &c};
        std::array<LogicalPoint, 3> at{};
        std::array<double, 3> value{};
        std::array<int, 3> bin{};
        for (int i = 0; i < 3; ++i) {
            at[i] = at_.logical(corners[i]->x, corners[i]->y);
            value[i] = corners[i]->value;
            bin[i] = range_.binOf(value[i]);
        }
        const int lowest = std::min({bin[0], bin[1], bin[2]});
        const int highest = std::max({bin[0], bin[1], bin[2]});
        if (lowest == highest) {
            std::array<CanvasPoint, 3> polygon{};
            for (int i = 0; i < 3; ++i) polygon[i] = at_.toCanvas(at[i]);
            fill(lowest, polygon.data(), 3);
            return;
        }
        for (int k = lowest; k <= highest; ++k) shadeBand(k, lowest, highest, at, value);
    }

private:
    // The part of the triangle where the value lies in bin k. The lowest bin
    // present has no lower line and the highest no upper line, so the bands
    // tile the triangle whatever lies beyond the range's ends.
    void shadeBand(int k, int lowest, int highest, const std::array<LogicalPoint, 3>& at,
                   const std::array<double, 3>& value) {
        const bool hasLower = k > lowest;
        const bool hasUpper = k < highest;
        const double lower = range_.binFloor(k);
        const double upper = range_.binFloor(k + 1);
        // Closed at both lines: a corner lying on a line bounds the bands on
        // both sides of it.
        auto inBand = [&](double v) {
            return (!hasLower || v >= lower) && (!hasUpper || v <= upper);
        };
        // A convex band of a triangle has at most five corners; nine bounds any input.
        std::array<CanvasPoint, 9> polygon{};
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double a = value[i];
            const double b = value[j];
            if (inBand(a)) polygon[count++] = at_.toCanvas(at[i]);
            // The lines this edge crosses, in the order met walking from i to j.
            std::array<double, 2> levels{};
            int levelCount = 0;
            if (a < b) {
                if (hasLower) levels[levelCount++] = lower;
                if (hasUpper) levels[levelCount++] = upper;
            } else if (a > b) {
                if (hasUpper) levels[levelCount++] = upper;
                if (hasLower) levels[levelCount++] = lower;
            }
            for (int l = 0; l < levelCount; ++l) {
                const double x = levels[l];
                if (!(std::min(a, b) < x && x < std::max(a, b))) continue;
                polygon[count++] = at_.toCanvas(onEdge(at[i], at[j], a, b, x));
            }
        }
        if (hasArea(polygon.data(), count)) fill(k, polygon.data(), count);
    }

    // A band that rounding squeezed onto a line or a point has nothing to fill.
    static bool hasArea(const CanvasPoint* points, int count) {
        // In doubles: positions near the logical limit would overflow an int64 sum.
        double twice = 0;
        for (int i = 0; i < count; ++i) {
            const CanvasPoint& a = points[i];
            const CanvasPoint& b = points[(i + 1) % count];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        return twice != 0;
    }

    // Where level x crosses the edge from A (value a) to B (value b): the
    // fraction along the edge as the contour pieces take it, applied to the
    // rounded logical ends and rounded to the nearest unit.
    static LogicalPoint onEdge(LogicalPoint from, LogicalPoint to, double a, double b, double x) {
        const double f = b > a ? (x - a) / (b - a) : 1 - (x - b) / (a - b);
        return {roundHalfAwayFromZero((1 - f) * from.x + f * to.x),
                roundHalfAwayFromZero((1 - f) * from.y + f * to.y)};
    }

    void fill(int bin, const CanvasPoint* points, int count) {
        if (bin != brushBin_) {
            context_.canvas.setBrush(Brush::solid(palette_[static_cast<std::size_t>(bin)], alpha_));
            brushBin_ = bin;
        }
        context_.canvas.drawPolygon({points, static_cast<std::size_t>(count)});
    }

    const DrawContext& context_;
    const CanvasMapper at_;
    const ColourRange& range_;
    const Palette& palette_;
    const std::uint8_t alpha_;
    int brushBin_ = -1;
};

}  // namespace

void shadeTriangle(const DrawContext& context, const Node& a, const Node& b, const Node& c,
                   std::int32_t parameterIndex, const ColourRange& range, const Palette& palette,
                   int opacity) {
    BandShader shader(context, range, palette, opacity);
    shader.shade(cornerOf(a, parameterIndex), cornerOf(b, parameterIndex),
                 cornerOf(c, parameterIndex));
}

void drawShadingLayer(const DrawContext& context, const Tin& tin, std::int32_t parameterIndex,
                      const ColourRange& range, const Palette& palette, int opacity,
                      const CullingIndex* index) {
    BandShader shader(context, range, palette, opacity);
    // Far corners are pulled in to within the box diagonal, which keeps the
    // drawing coordinates bounded when the view is deep inside a large Tin.
    const double diagonal = std::hypot(context.box.width(), context.box.height());
    const WorldBox& box = context.box;
    auto shadeVisiblePart = [&](const Triangle* triangle) {
        if (!triangle->isActive()) return;
        const std::array<const Node*, 3> nodes{triangle->nodes[0], triangle->nodes[1],
                                               triangle->nodes[2]};
        if (!nodes[0] || !nodes[1] || !nodes[2]) return;
        std::array<bool, 3> inside{};
        for (int i = 0; i < 3; ++i) inside[i] = strictlyInside(box, nodes[i]->x, nodes[i]->y);
        if (!inside[0] && !inside[1] && !inside[2]) return;
        std::array<Corner, 3> corner{};
        for (int i = 0; i < 3; ++i) corner[i] = cornerOf(*nodes[i], parameterIndex);
        if (inside[0] && inside[1] && inside[2]) {
            shader.shade(corner[0], corner[1], corner[2]);
            return;
        }
        for (int k = 0; k < 3; ++k) {
            const int m = (k + 1) % 3;
            const int n = (k + 2) % 3;
            if (!inside[k] || inside[n]) continue;  // k in, m out, n in: handled from n
            if (!inside[m]) {
                shader.shade(corner[k], pulledIn(corner[k], corner[m], diagonal),
                             pulledIn(corner[k], corner[n], diagonal));
            } else {
                const Corner p = pulledIn(corner[m], corner[n], diagonal);
                const Corner q = pulledIn(corner[k], corner[n], diagonal);
                shader.shade(corner[k], corner[m], q);
                shader.shade(corner[m], p, q);
            }
        }
    };
    if (index != nullptr && index->covers(tin)) {
        index->forEachTriangle(context.near, shadeVisiblePart);
        return;
    }
    forEachWithNodesAhead<Triangle, 3>(tin.triangles, shadeVisiblePart);
}

void drawContourLayer(const DrawContext& context, const ContourSet& contours,
                      const CullingIndex* index) {
    const CanvasMapper at(context);
    const WorldBox& box = context.box;
    Canvas& canvas = context.canvas;
    auto drawPiece = [&](const Segment* piece) {
        const Node* from = piece->nodes[0];
        const Node* to = piece->nodes[1];
        if (!from || !to) return;
        if (!strictlyInside(box, from->x, from->y) && !strictlyInside(box, to->x, to->y)) return;
        const CanvasPoint end = at(to->x, to->y);
        canvas.drawLine(at(from->x, from->y), end);
        canvas.setPixel(end, kContourEndColour);
    };
    if (index != nullptr && index->covers(contours)) {
        index->forEachEdge(context.box, drawPiece);
        return;
    }
    for (const Item* item = contours.contourSegments.head(); item; item = item->next)
        drawPiece(static_cast<const Segment*>(item));
}

}  // namespace vorn
