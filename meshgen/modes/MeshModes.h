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
// Their gestures are not written yet, and their menu entries stay disabled:
// each shows the arrow and leaves every event to the view and the program.
#include <cstdint>

#include "editing/EditMode.h"

namespace vorn {

class AddFloatingNodeMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AddFloatingNode; }
};

class AddFixedNodeMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AddFixedNode; }
};

// Adds fixed nodes and joins each to the one before with a breakline segment.
class AddBreaklineMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AddBreakline; }
};

class MoveNodeMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::MoveNode; }
};

class DeleteFloatingNodeMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::DeleteFloatingNode; }
};

class DeleteFixedNodeMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::DeleteFixedNode; }
};

class DeleteBreaklineSegmentMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::DeleteBreaklineSegment; }
};

class BisectBoundarySegmentMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::BisectBoundarySegment; }
};

class ExternalBoundaryMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::ExternalBoundary; }
};

class InternalBoundaryMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::InternalBoundary; }
};

// Sets the condition of the boundary segment clicked. The code is the one the
// mesh stores on a boundary segment: 0 no flow, 1 inflow, 3 outflow.
class ConditionBySegmentMode final : public EditMode {
public:
    explicit ConditionBySegmentMode(std::int32_t code) : code_(code) {}
    ModeId id() const override { return ModeId::ConditionBySegment; }
    std::int32_t conditionCode() const { return code_; }

private:
    std::int32_t code_;
};

// Sets the condition of the boundary segments inside a dragged rectangle;
// the code as for ConditionBySegmentMode.
class ConditionByAreaMode final : public EditMode {
public:
    explicit ConditionByAreaMode(std::int32_t code) : code_(code) {}
    ModeId id() const override { return ModeId::ConditionByArea; }
    std::int32_t conditionCode() const { return code_; }

private:
    std::int32_t code_;
};

class AreaFillMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AreaFill; }
};

class RegionFillMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::RegionFill; }
};

class DeleteFloatingNodesInRegionMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::DeleteFloatingNodesInRegion; }
};

class RegionRefineMode final : public EditMode {
public:
    explicit RegionRefineMode(bool yellowTrianglesOnly = false) : yellow_(yellowTrianglesOnly) {}
    ModeId id() const override { return ModeId::RegionRefine; }
    bool yellowTrianglesOnly() const { return yellow_; }

private:
    bool yellow_;
};

}  // namespace vorn
