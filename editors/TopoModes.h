#pragma once
// The mouse modes of the bed and ice editors, one per command that works by a
// gesture on the drawing:
//
//   Edit Nodes, Add Nodes,          NodeClickMode (a click picks the nearest node or
//   Define New Breakline            adds one; drawing a breakline chains those nodes)
//   Delete Breakline Segments       DeleteBreaklineSegmentsMode
//   Define Exterior/Interior Loop   BoundaryLoopMode (the click order gives the direction)
//   Set (Ice) Roughness by Region,  RegionPolygonMode (the program sets the value)
//   Set Ice Thickness by Region
//
// Each calls the document's operations, each of which is its undo step: a
// click that adds a node to a breakline is one step, "Define Breakline", so
// that undo takes back the last click of a breakline or loop being drawn.
#include <functional>
#include <optional>

#include "editing/EditMode.h"
#include "render/DrawPass.h"

namespace vorn {

class CTopoDoc;
class Node;
class Tin;

// What the editors' modes share: the document whose operations they call,
// the view's mapping (the document's, which outlives the mode), the
// cross-hair, and the pointer's last position for their rubber bands.
class TopoMode : public EditMode {
public:
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    ModeResult move(const PointerEvent& event) override;

protected:
    TopoMode(CTopoDoc& doc, const ViewMapping& mapping) : doc_(doc), mapping_(mapping) {}

    // A node kept from one click to the next. Undo may take it out of the TIN
    // and Triangulate replaces the TIN; then it is gone.
    struct HeldNode {
        Node* node = nullptr;
        const Tin* tin = nullptr;
    };
    HeldNode hold(Node* node) const;
    Node* still(const HeldNode& held) const;
    // A dotted or solid line from a node to the pointer, and a ring round a node.
    void drawBandFrom(Canvas& canvas, const ViewTransform& transform, const Node* from,
                      const Pen& pen) const;

    CTopoDoc& doc_;
    const ViewMapping& mapping_;
    std::optional<LogicalPoint> pointer_;
};

// Edit Nodes (picking), Add Nodes (adding) and Define New Breakline (either,
// chaining each click's node to the one before into a breakline segment). A
// click first writes the node dialog's fields into the node it shows.
class NodeClickMode final : public TopoMode {
public:
    enum class Nodes { Picked, Added };
    NodeClickMode(CTopoDoc& doc, const ViewMapping& mapping, Nodes nodes, bool breakline);
    // EditNodes, AddNodes, or DefineBreakline while a breakline is drawn.
    ModeId id() const override;
    Nodes nodes() const { return nodes_; }
    bool drawsBreakline() const { return breakline_; }
    // The last node of the breakline being drawn; null when none.
    Node* openEnd() const { return still(openEnd_); }

    ModeResult press(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // The open end ringed in blue and a dotted blue band from it to the pointer.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

    // After a click showed its node in the node dialog (the window opens it).
    std::function<void()> nodeShown;

private:
    Nodes nodes_;
    bool breakline_;
    HeldNode openEnd_;
};

// Each click removes the breakline segment whose midpoint lies nearest.
class DeleteBreaklineSegmentsMode final : public TopoMode {
public:
    DeleteBreaklineSegmentsMode(CTopoDoc& doc, const ViewMapping& mapping)
        : TopoMode(doc, mapping) {}
    ModeId id() const override { return ModeId::DeleteBreaklineSegments; }
    ModeResult press(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // A red cross where the last segment was removed.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

private:
    std::optional<WorldPoint> removed_;
};

// Chains picked nodes into boundary segments until a click picks the loop's
// first node again, which ends the mode. Picking the same node twice adds nothing.
class BoundaryLoopMode final : public TopoMode {
public:
    BoundaryLoopMode(CTopoDoc& doc, const ViewMapping& mapping) : TopoMode(doc, mapping) {}
    ModeId id() const override { return ModeId::BoundaryLoop; }
    Node* firstNode() const { return still(first_); }
    ModeResult press(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // The first node ringed and a dotted red band from the last node to the pointer.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

private:
    HeldNode first_;
    HeldNode last_;
};

// Draws the document's region polygon vertex by vertex; a click within 5
// pixels of the first vertex closes it, and then `closed` sets the value on
// the nodes inside (the program asks for it), the region goes and the mode ends.
class RegionPolygonMode final : public TopoMode {
public:
    // Roughness is the bed's or, in the ice editor, the ice's.
    enum class Value { Roughness, IceThickness };
    RegionPolygonMode(CTopoDoc& doc, const ViewMapping& mapping, Value value,
                      std::function<void()> closed);
    ModeId id() const override { return ModeId::RegionPolygon; }
    Value value() const { return value_; }
    // Starts the document's region.
    void begin() override;
    ModeResult press(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // A solid red band from the last vertex to the pointer.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

    // Closing distance: a release closer than this, squared, in pixels.
    static constexpr int kCloseSquared = 26;

private:
    bool nearFirst(const PointerEvent& event) const;

    Value value_;
    std::function<void()> closed_;
    std::optional<WorldPoint> first_;
    std::optional<WorldPoint> last_;
};

}  // namespace vorn
