#pragma once
// The mouse modes of the bed and ice editors, one per command that works by a
// gesture on the drawing:
//
//   Edit Nodes                      EditNodesMode
//   Add Nodes                       AddNodesMode
//   Define New Breakline            DefineBreaklineMode (picking nodes, or adding them
//                                   when chosen in Add Nodes)
//   Delete Breakline Segments       DeleteBreaklineSegmentsMode
//   Define Exterior/Interior Loop   BoundaryLoopMode (the click order gives the direction)
//   Set (Ice) Roughness by Region,  RegionPolygonMode (the value the region sets)
//   Set Ice Thickness by Region
//
// Their gestures are not written yet: each shows the cross-hair and leaves
// every event to the view and the program, which is what choosing its entry
// does today.
#include "editing/EditMode.h"

namespace vorn {

// Picks the node nearest a click and shows its values.
class EditNodesMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::EditNodes; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
};

// Adds a node at each click.
class AddNodesMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AddNodes; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
};

// Chains the nodes it picks or adds, click by click, into breakline segments.
class DefineBreaklineMode final : public EditMode {
public:
    enum class Nodes { Picked, Added };
    explicit DefineBreaklineMode(Nodes nodes = Nodes::Picked) : nodes_(nodes) {}
    ModeId id() const override { return ModeId::DefineBreakline; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    Nodes nodes() const { return nodes_; }

private:
    Nodes nodes_;
};

// Removes the breakline segment nearest each click.
class DeleteBreaklineSegmentsMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::DeleteBreaklineSegments; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
};

// Chains picked nodes into a boundary loop until it closes on its first node.
class BoundaryLoopMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::BoundaryLoop; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
};

// Draws a polygon whose nodes then take a new value.
class RegionPolygonMode final : public EditMode {
public:
    // Roughness is the bed's or, in the ice editor, the ice's.
    enum class Value { Roughness, IceThickness };
    explicit RegionPolygonMode(Value value = Value::Roughness) : value_(value) {}
    ModeId id() const override { return ModeId::RegionPolygon; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    Value value() const { return value_; }

private:
    Value value_;
};

}  // namespace vorn
