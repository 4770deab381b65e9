/*
 * Implements the pointer modes of the bed and ice editors. Each mode takes a left press so that
 * the release comes to it. On release it calls the document operation for the gesture and returns
 * a ModeResult saying whether the event was handled, whether the picture must be redrawn, or
 * whether the mode has ended. Nodes kept from one click to the next are stored with the TIN they
 * came from, and still() checks them before each use, because undo or Triangulate can take them
 * away. Feedback is drawn from the pointer position that move records, with world points converted
 * to logical twips by the view transform.
 */
#include "editors/TopoModes.h"

#include <cmath>
#include <utility>

#include "editors/TopoDoc.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn {

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Pen kBreaklineBand{PenStyle::Dotted, 1, kBlue};
constexpr Pen kBoundaryBand{PenStyle::Dotted, 1, kRed};
constexpr Pen kRegionBand{PenStyle::Solid, 1, kRed};
// 90 twips: 6 pixels at 96 dots per inch.
constexpr int kRingRadius = 90;
// The deleted-segment cross reaches 75 twips from its centre.
constexpr int kCrossReach = 75;

bool isLeft(const PointerEvent& event) { return event.button == MouseButton::Left; }

// A click that was consumed but changed nothing, so the picture is not redrawn.
ModeResult taken() {
    ModeResult result;
    result.handled = true;
    return result;
}

// A click that changed the document: the picture is drawn again.
ModeResult edited() {
    ModeResult result = taken();
    result.redraw = true;
    return result;
}

// The rectangle's top is at.y plus the radius because logical y grows upward here (nearFirst
// negates it to get device pixels). The empty brush keeps the ring hollow, so the node under it
// stays visible.
void drawRing(Canvas& canvas, const ViewTransform& transform, double x, double y, Rgb colour) {
    const LogicalPoint at = transform.worldToLogical(x, y);
    canvas.setPen({PenStyle::Solid, 2, colour});
    canvas.setBrush(Brush::none());
    canvas.drawEllipse(
        {at.x - kRingRadius, at.y + kRingRadius, at.x + kRingRadius, at.y - kRingRadius});
}

}  // namespace

// Only the rubber-band feedback changes when the pointer moves; the document itself is not
// redrawn.
ModeResult TopoMode::move(const PointerEvent& event) {
    pointer_ = event.logical;
    ModeResult result = taken();
    result.feedbackChanged = true;
    return result;
}

// The TIN pointer is kept so that still() can tell when Triangulate has replaced the TIN the node
// belonged to.
TopoMode::HeldNode TopoMode::hold(Node* node) const { return {node, doc_.tin()}; }

Node* TopoMode::still(const HeldNode& held) const {
    const Tin* tin = doc_.tin();
    if (held.node == nullptr || tin == nullptr || held.tin != tin) return nullptr;
    // Undo unlinks a node it takes out; a linked node is in this TIN's lists.
    const Node* n = held.node;
    // A node with no prev pointer is linked only if it heads one of the two node lists, so both
    // heads are checked.
    const bool linked = n->prev != nullptr || tin->nodes.head() == n || tin->newNodes.head() == n;
    return linked && n->status != kDeleted ? held.node : nullptr;
}

void TopoMode::drawBandFrom(Canvas& canvas, const ViewTransform& transform, const Node* from,
                            const Pen& pen) const {
    // Before the first move, or without a node, no band is drawn.
    if (from == nullptr || !pointer_) return;
    const LogicalPoint a = transform.worldToLogical(from->x, from->y);
    canvas.setPen(pen);
    canvas.drawLine({a.x, a.y}, {pointer_->x, pointer_->y});
}

NodeClickMode::NodeClickMode(CTopoDoc& doc, const ViewMapping& mapping, Nodes nodes, bool breakline)
    : TopoMode(doc, mapping), nodes_(nodes), breakline_(breakline) {}

ModeId NodeClickMode::id() const {
    if (breakline_) return ModeId::DefineBreakline;
    return nodes_ == Nodes::Picked ? ModeId::EditNodes : ModeId::AddNodes;
}

ModeResult NodeClickMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult NodeClickMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    // The dialog's fields go into the node it shows before another is chosen.
    doc_.applyNodeDialog();
    UndoStack& steps = doc_.undoStack();
    // Picking or adding the node and adding its breakline segment form one undo step, so one undo
    // takes back the whole of the last click.
    steps.beginGroup(breakline_ ? "Define Breakline" : "Add Node");
    Node* node = nodes_ == Nodes::Picked ? doc_.pickNearestNode(event.world.x, event.world.y)
                                         : doc_.addNodeAt(event.world.x, event.world.y);
    if (node != nullptr && breakline_) {
        // Clicking the open end again adds no zero-length segment, and that node stays the open
        // end.
        if (Node* end = openEnd(); end != nullptr && end != node)
            doc_.addBreaklineSegment(end, node);
        openEnd_ = hold(node);
    }
    steps.endGroup();
    if (node != nullptr) {
        doc_.showNodeDialog();
        if (nodeShown) nodeShown();
    }
    // The result asks for a redraw even when no node was found or added.
    return edited();
}

void NodeClickMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    const Node* end = openEnd();
    if (!breakline_ || end == nullptr) return;
    drawRing(canvas, transform, end->x, end->y, kBlue);
    drawBandFrom(canvas, transform, end, kBreaklineBand);
}

ModeResult DeleteBreaklineSegmentsMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult DeleteBreaklineSegmentsMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    Segment* removed = doc_.deleteNearestBreaklineSegment(event.world.x, event.world.y);
    // If no segment was removed, the click is still consumed and nothing is redrawn.
    if (removed == nullptr) return taken();
    // The cross marks the removed segment's midpoint: nodes at (0,0) and (10,4) put it at (5,2).
    removed_ = WorldPoint{(removed->nodes[0]->x + removed->nodes[1]->x) / 2,
                          (removed->nodes[0]->y + removed->nodes[1]->y) / 2};
    // With undo on, the step keeps the segment.
    if (!doc_.undoEnabled()) delete removed;
    return edited();
}

void DeleteBreaklineSegmentsMode::drawFeedback(Canvas& canvas,
                                               const ViewTransform& transform) const {
    // The cross stays at the last removal until another segment is removed.
    if (!removed_) return;
    const LogicalPoint c = transform.worldToLogical(removed_->x, removed_->y);
    canvas.setPen({PenStyle::Solid, 1, kRed});
    canvas.drawLine({c.x - kCrossReach, c.y - kCrossReach}, {c.x + kCrossReach, c.y + kCrossReach});
    canvas.drawLine({c.x - kCrossReach, c.y + kCrossReach}, {c.x + kCrossReach, c.y - kCrossReach});
}

ModeResult BoundaryLoopMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult BoundaryLoopMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    Node* first = firstNode();
    Node* previous = still(last_);
    // If undo or Triangulate took away either held node, the next click starts a new loop.
    if (first == nullptr || previous == nullptr) {
        // The loop starts (again, when undo took its nodes away).
        Node* picked = doc_.pickNearestNode(event.world.x, event.world.y);
        if (picked == nullptr) return taken();
        first_ = last_ = hold(picked);
        return edited();
    }
    Node* picked = doc_.pickNearestNode(event.world.x, event.world.y);
    // Picking the previous node again is ignored, so no zero-length boundary segment is added.
    if (picked == nullptr || picked == previous) return taken();
    doc_.addBoundarySegment(previous, picked);
    last_ = hold(picked);
    ModeResult result = edited();
    // Closing the loop adds its last segment before clearing the held nodes: clicks A, B, C, A add
    // AB, BC and CA, and the mode ends.
    if (picked == first) {
        first_ = last_ = {};
        result.ended = true;
    }
    return result;
}

void BoundaryLoopMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    const Node* first = firstNode();
    if (first == nullptr) return;
    drawRing(canvas, transform, first->x, first->y, kRed);
    // If the last node is gone, still() returns null and only the ring is drawn.
    drawBandFrom(canvas, transform, still(last_), kBoundaryBand);
}

RegionPolygonMode::RegionPolygonMode(CTopoDoc& doc, const ViewMapping& mapping, Value value,
                                     std::function<void()> closed)
    : TopoMode(doc, mapping), value_(value), closed_(std::move(closed)) {}

void RegionPolygonMode::begin() { doc_.beginRegion(); }

ModeResult RegionPolygonMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

bool RegionPolygonMode::nearFirst(const PointerEvent& event) const {
    // The first vertex back in the view's pixels, as the pointer is.
    const LogicalPoint at = mapping_.transform.worldToLogical(first_->x, first_->y);
    // Logical twips are divided by twips per pixel to get device pixels, and y is negated because
    // logical y points up.
    const long dx = event.device.x - std::lround(at.x / event.twipsPerPixelX);
    const long dy = event.device.y - std::lround(-at.y / event.twipsPerPixelY);
    // With kCloseSquared at 26, an offset of (5,0) gives 25 and closes the polygon, while (5,1)
    // gives 26 and adds a vertex instead.
    return dx * dx + dy * dy < kCloseSquared;
}

ModeResult RegionPolygonMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    // A region is started if the document has none, so a click works even after the region is
    // gone.
    if (doc_.region() == nullptr) doc_.beginRegion();
    if (!first_) {
        // A refused first vertex leaves first_ empty, so the next click tries again to start the
        // polygon.
        if (doc_.addRegionVertex(event.world.x, event.world.y) == nullptr) return taken();
        first_ = last_ = event.world;
        return edited();
    }
    if (nearFirst(event)) {
        // A refused closing segment leaves the polygon open for more vertices.
        if (doc_.closeRegion() == nullptr) return taken();
        // closed_ runs before discardRegion so that it still sees the closed region when it sets
        // the value.
        if (closed_) closed_();
        doc_.discardRegion();
        first_ = last_ = std::nullopt;
        ModeResult result = edited();
        result.ended = true;
        return result;
    }
    // last_ moves only when the vertex is accepted, so the band always starts from the last vertex
    // kept.
    if (doc_.addRegionVertex(event.world.x, event.world.y) != nullptr) last_ = event.world;
    return edited();
}

void RegionPolygonMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    // The band needs both a vertex and a pointer position.
    if (!last_ || !pointer_) return;
    const LogicalPoint a = transform.worldToLogical(last_->x, last_->y);
    canvas.setPen(kRegionBand);
    canvas.drawLine({a.x, a.y}, {pointer_->x, pointer_->y});
}

}  // namespace vorn
