#pragma once
// The mouse modes of the mesh generator, one per command that works by a
// gesture on the drawing; commands that differ only in a setting share a mode
// that carries it:
//
//   Add Floating Node, Add Fixed Node       AddFloatingNodeMode, AddFixedNodeMode
//   Breakline                               AddBreaklineMode
//   Move Node                               MoveNodeMode
//   Delete Floating Node, Delete Fixed Node DeleteFloatingNodeMode, DeleteFixedNodeMode
//   Delete Breakline Segment                DeleteBreaklineSegmentMode
//   Bisect Boundary Segment                 BisectBoundarySegmentMode
//   Define External/Internal Boundary       ExternalBoundaryMode, InternalBoundaryMode
//   Set Inflow, Set Outflow, Set Noflow     ConditionBySegmentMode (the condition code)
//   the same By Area                        ConditionByAreaMode (the condition code)
//   Area Fill                               AreaFillMode
//   Region Fill                             RegionFillMode
//   Delete Floating Nodes In Region         DeleteFloatingNodesInRegionMode
//   Region Refine, ... Yellow Triangles     RegionRefineMode (whether only the large
//                                           elevation difference triangles)
//
// Each works on the document it is given, which must outlive it, through the
// document's operations: every edit is one undo step, every refusal the
// document's message. The left button edits; the right button is left to the
// program (Display Options). The program checks a command's preconditions
// before it makes the mode.
#include <cstdint>
#include <vector>

#include "editing/EditMode.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/modes/ModeFeedback.h"

namespace vorn {

// A mode whose gesture is one left click, acted on at the release.
class MeshClickMode : public EditMode {
public:
    explicit MeshClickMode(CVornMeshDoc& doc) : doc_(doc) {}
    ModeResult press(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // The current node, ringed.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

protected:
    // The click at the release; true when the picture must be drawn again.
    virtual bool click(const PointerEvent& event) = 0;
    CVornMeshDoc& doc_;
};

class AddFloatingNodeMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::AddFloatingNode; }

private:
    bool click(const PointerEvent& event) override;
};

class AddFixedNodeMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::AddFixedNode; }

private:
    bool click(const PointerEvent& event) override;
};

// Adds fixed nodes and joins each to the one before with a breakline segment;
// `previous` (a node of the document's mesh, or null) is where it starts.
class AddBreaklineMode final : public MeshClickMode {
public:
    explicit AddBreaklineMode(CVornMeshDoc& doc, const Node* previous = nullptr)
        : MeshClickMode(doc), previous_(previous) {}
    ModeId id() const override { return ModeId::AddBreakline; }
    const Node* previous() const { return previous_; }
    // The last node as well as the current one.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

private:
    bool click(const PointerEvent& event) override;
    // May be gone from the mesh (undone, cleared): looked for before each use.
    const Node* previous_;
};

class DeleteFloatingNodeMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::DeleteFloatingNode; }

private:
    bool click(const PointerEvent& event) override;
};

class DeleteFixedNodeMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::DeleteFixedNode; }

private:
    bool click(const PointerEvent& event) override;
};

class DeleteBreaklineSegmentMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::DeleteBreaklineSegment; }

private:
    bool click(const PointerEvent& event) override;
};

class BisectBoundarySegmentMode final : public MeshClickMode {
public:
    using MeshClickMode::MeshClickMode;
    ModeId id() const override { return ModeId::BisectBoundarySegment; }

private:
    bool click(const PointerEvent& event) override;
};

// Sets the condition of the boundary segment clicked, asking for its value,
// and ends. The code is the one the mesh stores on a boundary segment: 0 no
// flow, 1 inflow, 3 outflow.
class ConditionBySegmentMode final : public MeshClickMode {
public:
    ConditionBySegmentMode(CVornMeshDoc& doc, std::int32_t code)
        : MeshClickMode(doc), code_(code) {}
    ModeId id() const override { return ModeId::ConditionBySegment; }
    std::int32_t conditionCode() const { return code_; }
    ModeResult release(const PointerEvent& event) override;

private:
    bool click(const PointerEvent& event) override;
    std::int32_t code_;
};

// A left press picks the nearest node; a drag shows a line from the press to
// the pointer; the release moves the node there, as one step.
class MoveNodeMode final : public EditMode {
public:
    explicit MoveNodeMode(CVornMeshDoc& doc) : doc_(doc) {}
    ModeId id() const override { return ModeId::MoveNode; }
    ViewCursor cursor() const override {
        return dragging_ ? ViewCursor::CrossHair : ViewCursor::Arrow;
    }
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

private:
    CVornMeshDoc& doc_;
    Node* picked_ = nullptr;
    bool dragging_ = false;
    LogicalPoint anchor_{};
    LogicalPoint end_{};
};

// A rectangle dragged with the left button, then the operation on the world
// rectangle and the end of the mode. A release that is not apart from the
// press in both directions gives no rectangle and runs nothing.
class MeshRectangleMode : public EditMode {
public:
    explicit MeshRectangleMode(CVornMeshDoc& doc) : doc_(doc) {}
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

protected:
    virtual void apply(const WorldBox& rectangle) = 0;
    CVornMeshDoc& doc_;

private:
    bool dragging_ = false;
    bool shown_ = false;
    LogicalPoint anchor_{};
    LogicalPoint end_{};
    WorldPoint anchorWorld_{};
};

// Sets the condition of the boundary segments inside a dragged rectangle;
// the code as for ConditionBySegmentMode.
class ConditionByAreaMode final : public MeshRectangleMode {
public:
    ConditionByAreaMode(CVornMeshDoc& doc, std::int32_t code)
        : MeshRectangleMode(doc), code_(code) {}
    ModeId id() const override { return ModeId::ConditionByArea; }
    std::int32_t conditionCode() const { return code_; }

private:
    void apply(const WorldBox& rectangle) override;
    std::int32_t code_;
};

class AreaFillMode final : public MeshRectangleMode {
public:
    using MeshRectangleMode::MeshRectangleMode;
    ModeId id() const override { return ModeId::AreaFill; }

private:
    void apply(const WorldBox& rectangle) override;
};

// A region polygon clicked vertex by vertex into the document's region Tin
// (made by the command), closed by a click within 7 pixels of its first
// vertex, which runs the operation on it and ends the mode.
class MeshRegionMode : public EditMode {
public:
    MeshRegionMode(CVornMeshDoc& doc, CVornMeshDoc::RegionOperation operation)
        : doc_(doc), operation_(operation) {}
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;
    // The vertices clicked so far.
    const std::vector<WorldPoint>& vertices() const { return polygon_.vertices; }

private:
    CVornMeshDoc& doc_;
    CVornMeshDoc::RegionOperation operation_;
    meshmodes::OpenPolygon polygon_;
    DevicePoint first_{};
};

class RegionFillMode final : public MeshRegionMode {
public:
    explicit RegionFillMode(CVornMeshDoc& doc)
        : MeshRegionMode(doc, CVornMeshDoc::RegionOperation::fill) {}
    ModeId id() const override { return ModeId::RegionFill; }
};

class DeleteFloatingNodesInRegionMode final : public MeshRegionMode {
public:
    explicit DeleteFloatingNodesInRegionMode(CVornMeshDoc& doc)
        : MeshRegionMode(doc, CVornMeshDoc::RegionOperation::deleteFloating) {}
    ModeId id() const override { return ModeId::DeleteFloatingNodesInRegion; }
};

class RegionRefineMode final : public MeshRegionMode {
public:
    explicit RegionRefineMode(CVornMeshDoc& doc, bool yellowTrianglesOnly = false)
        : MeshRegionMode(doc, yellowTrianglesOnly ? CVornMeshDoc::RegionOperation::refineYellow
                                                  : CVornMeshDoc::RegionOperation::refine),
          yellow_(yellowTrianglesOnly) {}
    ModeId id() const override { return ModeId::RegionRefine; }
    bool yellowTrianglesOnly() const { return yellow_; }

private:
    bool yellow_;
};

// A boundary polygon pressed vertex by vertex where the bed lies above 0; a
// press within 40 twips of the first vertex closes it (adding no vertex) and
// the release hands it to the document as a loop, which ends the mode.
// Escape gives the polygon up at once and leaves the document as it was.
class BoundaryPolygonMode : public EditMode {
public:
    BoundaryPolygonMode(CVornMeshDoc& doc, bool external) : doc_(doc), external_(external) {}
    ViewCursor cursor() const override {
        return polygon_.vertices.empty() ? ViewCursor::Arrow : ViewCursor::CrossHair;
    }
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    ModeResult keyReleased(const KeyEvent& event) override;
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;
    const std::vector<WorldPoint>& vertices() const { return polygon_.vertices; }
    bool closed() const { return closed_; }

    // Closing distance to the first vertex, in logical units.
    static constexpr int kCloseTwips = 40;

private:
    CVornMeshDoc& doc_;
    bool external_;
    meshmodes::OpenPolygon polygon_;
    LogicalPoint first_{};
    bool closed_ = false;
};

class ExternalBoundaryMode final : public BoundaryPolygonMode {
public:
    explicit ExternalBoundaryMode(CVornMeshDoc& doc) : BoundaryPolygonMode(doc, true) {}
    ModeId id() const override { return ModeId::ExternalBoundary; }
};

class InternalBoundaryMode final : public BoundaryPolygonMode {
public:
    explicit InternalBoundaryMode(CVornMeshDoc& doc) : BoundaryPolygonMode(doc, false) {}
    ModeId id() const override { return ModeId::InternalBoundary; }
};

}  // namespace vorn
