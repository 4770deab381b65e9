#pragma once
#include <string_view>

namespace vorn {

// Which mouse mode an EditMode is: what the menus' check marks ask about, and
// what tells "the same mode chosen again" from another one. One enumerator per
// mode, not per command: commands that share a mode (inflow, outflow and no
// flow by area) share its id and tell themselves apart by the mode's settings.
enum class ModeId {
    Idle,
    // Both kinds of program: the zoom and centre modes.
    ZoomOnPoint,
    MoveCentre,
    ZoomOnRectangle,
    // The bed and ice editors.
    EditNodes,
    AddNodes,
    DefineBreakline,
    DeleteBreaklineSegments,
    BoundaryLoop,
    RegionPolygon,
    // The mesh generator. DeleteBreaklineSegment (one segment, nearest by its
    // midpoint) is not the editors' DeleteBreaklineSegments.
    AddFloatingNode,
    AddFixedNode,
    AddBreakline,
    MoveNode,
    DeleteFloatingNode,
    DeleteFixedNode,
    DeleteBreaklineSegment,
    BisectBoundarySegment,
    ExternalBoundary,
    InternalBoundary,
    ConditionBySegment,
    ConditionByArea,
    AreaFill,
    RegionFill,
    DeleteFloatingNodesInRegion,
    RegionRefine,
};

// A short lower-case name, e.g. "zoom on point", for messages and tests.
std::string_view modeName(ModeId id);

}  // namespace vorn
