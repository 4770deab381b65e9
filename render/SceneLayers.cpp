#include "render/SceneLayers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "platform/Rounding.h"
#include "render/CanvasMapper.h"
#include "render/CullingIndex.h"
#include "render/DrawBatch.h"
#include "render/DrawContext.h"
#include "render/ListWalk.h"

namespace vorn {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The smallest half-size "Decrease" still shrinks from.
constexpr int kSmallestShrinkableHalf = 7;
constexpr int kNodeSizeStep = 5;
constexpr int kColouredRimTwips = 20;
constexpr int kCrossHalfTwips = 75;

// Strictly inside, as WorldBox::isInsideBox, inline.
inline bool strictlyInside(const WorldBox& b, double x, double y) {
    return b.xmin < x && x < b.xmax && b.ymin < y && y < b.ymax;
}

// One end of an edge clipped to the box: where it lies and, when a side of
// the box cut it there, that side's coordinate exactly, so that clipped ends
// fall on the very logical positions the frame is drawn through.
struct ClippedEnd {
    double t;
    double x;
    double y;
};

// Liang-Barsky: shortens (x0, y0)-(x1, y1) to its part inside the box. False
// when no part of positive length lies inside.
bool clipToBox(const WorldBox& box, double x0, double y0, double x1, double y1, ClippedEnd& start,
               ClippedEnd& end) {
    const double dx = x1 - x0, dy = y1 - y0;
    start = {0.0, x0, y0};
    end = {1.0, x1, y1};
    // Each side: p * t <= q keeps the point on the inside of that side.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.xmin, box.xmax - x0, y0 - box.ymin, box.ymax - y0};
    const double sideValue[4] = {box.xmin, box.xmax, box.ymin, box.ymax};
    for (int side = 0; side < 4; ++side) {
        if (p[side] == 0) {
            if (q[side] < 0) return false;  // parallel to this side and outside it
            continue;
        }
        const double t = q[side] / p[side];
        const bool onX = side < 2;
        if (p[side] < 0) {  // entering through this side
            if (t > start.t) {
                start.t = t;
                start.x = onX ? sideValue[side] : x0 + t * dx;
                start.y = onX ? y0 + t * dy : sideValue[side];
            }
        } else if (t < end.t) {  // leaving through this side
            end.t = t;
            end.x = onX ? sideValue[side] : x0 + t * dx;
            end.y = onX ? y0 + t * dy : sideValue[side];
        }
        if (start.t >= end.t) return false;
    }
    return true;
}

}  // namespace

void drawSegmentsWithAnEndInside(const DrawContext& context, const ItemList& segments) {
    const WorldBox& box = context.box;
    const CanvasMapper at(context);
    LineBatch batch(context.canvas);
    for (const Segment* s : each<Segment>(segments)) {
        const Node* a = s->nodes[0];
        const Node* b = s->nodes[1];
        if (a == nullptr || b == nullptr) continue;
        if (!strictlyInside(box, a->x, a->y) && !strictlyInside(box, b->x, b->y)) continue;
        batch.add(at(a->x, a->y), at(b->x, b->y));
    }
    batch.flush();
}

namespace {

// One edge of the triangulation layer: whole when both ends are strictly
// inside, else the part inside the box, nothing when it misses.
inline void addClippedEdge(const WorldBox& box, const CanvasMapper& at, LineBatch& batch,
                           const Segment* s) {
    const Node* a = s->nodes[0];
    const Node* b = s->nodes[1];
    if (a == nullptr || b == nullptr) return;
    const double x0 = a->x, y0 = a->y, x1 = b->x, y1 = b->y;
    // Most edges of a zoomed view miss the box entirely; the negated
    // comparisons also drop edges with a coordinate that is not a number.
    if (!(std::max(x0, x1) > box.xmin && std::min(x0, x1) < box.xmax &&
          std::max(y0, y1) > box.ymin && std::min(y0, y1) < box.ymax))
        return;
    if (strictlyInside(box, x0, y0) && strictlyInside(box, x1, y1)) {
        batch.add(at(x0, y0), at(x1, y1));
        return;
    }
    ClippedEnd start{}, end{};
    if (clipToBox(box, x0, y0, x1, y1, start, end))
        batch.add(at(start.x, start.y), at(end.x, end.y));
}

}  // namespace

void drawClippedEdges(const DrawContext& context, const ItemList& edges) {
    const CanvasMapper at(context);
    LineBatch batch(context.canvas);
    forEachWithNodesAhead<Segment, 2>(
        edges, [&](const Segment* s) { addClippedEdge(context.box, at, batch, s); });
    batch.flush();
}

void drawClippedEdges(const DrawContext& context, const CullingIndex& index) {
    const CanvasMapper at(context);
    LineBatch batch(context.canvas);
    index.forEachEdge(context.near,
                      [&](const Segment* s) { addClippedEdge(context.box, at, batch, s); });
    batch.flush();
}

void NodeSymbolStyle::increaseNodeSize() {
    lowHalf += kNodeSizeStep;
    highHalf = lowHalf + kNodeSizeStep;
}

bool NodeSymbolStyle::decreaseNodeSize() {
    if (lowHalf < kSmallestShrinkableHalf || highHalf < kSmallestShrinkableHalf) return false;
    lowHalf -= kNodeSizeStep;
    highHalf -= kNodeSizeStep;
    return true;
}

void NodeSymbolStyle::normalNodeSize() {
    lowHalf = kLowHalf;
    highHalf = kHighHalf;
}

void NodeSymbolStyle::increaseLineWidth() {
    ++lineWidth;
    lineWidthSet = true;
}

void NodeSymbolStyle::decreaseLineWidth() {
    if (lineWidth > 1) --lineWidth;
    lineWidthSet = true;
}

void NodeSymbolStyle::normalLineWidth() {
    lineWidth = 1;
    lineWidthSet = false;
}

void NodeSymbolStyle::defaultColours() {
    nodeColourSet = false;
    lineColourSet = false;
}

void drawNodeSymbol(const DrawContext& context, const Node& node, const NodeSymbolStyle& style) {
    const CanvasRect bounds =
        context.around(context.at(node.x, node.y), style.lowHalf, style.highHalf);
    if (style.nodeColourSet)
        context.canvas.frameEllipse(bounds, style.nodeColour, context.size(kColouredRimTwips));
    else
        context.canvas.drawEllipse(bounds);
}

void drawDeletedCross(const DrawContext& context, const Node& node) {
    const CanvasPoint p = context.at(node.x, node.y);
    const int h = kCrossHalfTwips;
    context.canvas.setPen(context.pen(kRed));
    context.canvas.drawLine(context.offset(p, -h, -h), context.offset(p, h, h));
    context.canvas.drawLine(context.offset(p, -h, h), context.offset(p, h, -h));
}

struct NodeSymbolLayer::Batch {
    Batch(const DrawContext& context, int low, int high)
        : at(context), reach(context.around({0, 0}, low, high)), ellipses(context.canvas) {}

    const CanvasMapper at;
    // DrawContext::around a point is the point moved by the same offsets wherever it lies.
    const CanvasRect reach;
    EllipseBatch ellipses;
};

NodeSymbolLayer::NodeSymbolLayer(const DrawContext& context, const NodeSymbolStyle& style,
                                 const Pen& pen, bool plain)
    : context_(context),
      style_(style),
      pen_(pen),
      plain_(plain),
      batch_(std::make_unique<Batch>(context, style.lowHalf, style.highHalf)) {
    context_.canvas.setPen(pen_);
}

NodeSymbolLayer::~NodeSymbolLayer() = default;

void NodeSymbolLayer::add(const Node& node) {
    if (!strictlyInside(context_.box, node.x, node.y)) return;
    const CanvasPoint p = batch_->at(node.x, node.y);
    const CanvasRect& r = batch_->reach;
    const CanvasRect bounds{p.x + r.left, p.y + r.top, p.x + r.right, p.y + r.bottom};
    if (plain_ || !style_.nodeColourSet)
        batch_->ellipses.add(bounds);
    else
        context_.canvas.frameEllipse(bounds, style_.nodeColour, context_.size(kColouredRimTwips));
    if (node.status == kDeleted) {
        batch_->ellipses.flush();
        drawDeletedCross(context_, node);
        context_.canvas.setPen(pen_);
    }
}

void NodeSymbolLayer::finish() { batch_->ellipses.flush(); }

void drawFrame(const DrawContext& context) {
    const WorldBox& b = context.box;
    const std::array<CanvasPoint, 5> corners{context.at(b.xmin, b.ymin), context.at(b.xmin, b.ymax),
                                             context.at(b.xmax, b.ymax), context.at(b.xmax, b.ymin),
                                             context.at(b.xmin, b.ymin)};
    context.canvas.setPen(context.pen(kBlack));
    context.canvas.drawPolyline(corners);
}

void paintExportMargins(const DrawContext& context) {
    const WorldBox& b = context.box;
    const CanvasPoint upperLeft = context.at(b.xmin, b.ymax);
    const CanvasPoint lowerRight = context.at(b.xmax, b.ymin);
    const int width = context.canvas.deviceWidth();
    const int height = context.canvas.deviceHeight();
    Canvas& canvas = context.canvas;
    canvas.fillRectangle({0, 0, upperLeft.x, height}, kWhite);
    canvas.fillRectangle({0, 0, width, upperLeft.y}, kWhite);
    canvas.fillRectangle({lowerRight.x + 1, 0, width, height}, kWhite);
    canvas.fillRectangle({0, lowerRight.y + 1, width, height}, kWhite);
}

}  // namespace vorn
