/*
 * Turns each ModeId into the short lower-case name that messages and tests show, one fixed string
 * per enumerator.
 */
#include "editing/ModeId.h"

namespace vorn {

std::string_view modeName(ModeId id) {
    // The switch has no default branch, so compilers that warn on unhandled enumerators can flag a
    // mode added to ModeId but not named here.
    switch (id) {
        case ModeId::Idle:
            return "idle";
        case ModeId::ZoomOnPoint:
            return "zoom on point";
        case ModeId::MoveCentre:
            return "move centre";
        case ModeId::ZoomOnRectangle:
            return "zoom on rectangle";
        case ModeId::EditNodes:
            return "edit nodes";
        case ModeId::AddNodes:
            return "add nodes";
        case ModeId::DefineBreakline:
            return "define breakline";
        case ModeId::DeleteBreaklineSegments:
            return "delete breakline segments";
        case ModeId::BoundaryLoop:
            return "boundary loop";
        case ModeId::RegionPolygon:
            return "region polygon";
        // From here on are the mesh generator's modes; DeleteBreaklineSegment gets the singular
        // name, which is what tells it apart from the editors' DeleteBreaklineSegments in a
        // message.
        case ModeId::AddFloatingNode:
            return "add floating node";
        case ModeId::AddFixedNode:
            return "add fixed node";
        case ModeId::AddBreakline:
            return "add breakline";
        case ModeId::MoveNode:
            return "move node";
        case ModeId::DeleteFloatingNode:
            return "delete floating node";
        case ModeId::DeleteFixedNode:
            return "delete fixed node";
        case ModeId::DeleteBreaklineSegment:
            return "delete breakline segment";
        case ModeId::BisectBoundarySegment:
            return "bisect boundary segment";
        case ModeId::ExternalBoundary:
            return "external boundary";
        case ModeId::InternalBoundary:
            return "internal boundary";
        case ModeId::ConditionBySegment:
            return "condition by segment";
        case ModeId::ConditionByArea:
            return "condition by area";
        case ModeId::AreaFill:
            return "area fill";
        case ModeId::RegionFill:
            return "region fill";
        case ModeId::DeleteFloatingNodesInRegion:
            return "delete floating nodes in region";
        case ModeId::RegionRefine:
            return "region refine";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to ModeId; without
    // it the function would fall off its end with no return value.
    return "unknown";
}

}  // namespace vorn
