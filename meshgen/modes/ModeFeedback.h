#pragma once
// What the mesh generator's modes share: their answers to the view and the
// pens of their feedback.
#include <vector>

#include "editing/EditMode.h"

namespace vorn {
class CVornMeshDoc;
class Node;
}  // namespace vorn

namespace vorn::meshmodes {

inline bool isLeft(const PointerEvent& event) { return event.button == MouseButton::Left; }

// The event is the mode's, with nothing to show.
inline ModeResult taken() {
    ModeResult result;
    result.handled = true;
    return result;
}

// A rubber band: grey in XOR, so it shows on any colour.
inline constexpr Pen kBandPen{PenStyle::Solid, 1, Rgb{127, 127, 127}};
// Segments of a polygon being drawn, kept on screen until it closes.
inline constexpr Pen kDrawnPen{PenStyle::Solid, 2, Rgb{255, 0, 0}};
// The ring around the node a mode acts on.
inline constexpr Pen kPickedPen{PenStyle::Solid, 2, Rgb{255, 0, 255}};

// `node` when it is still a node of the document's mesh that is not deleted:
// a node a mode remembers may have been undone or cleared since.
Node* inMesh(const CVornMeshDoc& doc, const Node* node);

// The vertices of a polygon being clicked, and the pointer after the last.
struct OpenPolygon {
    std::vector<WorldPoint> vertices;
    LogicalPoint pointer{};
    bool pointerSeen = false;

    // A move: once a vertex is down the band follows the pointer.
    ModeResult follow(const PointerEvent& event);
    // The sides clicked (back to the first vertex when `closed`) and, while
    // open, the band from the last vertex, wherever a zoom has put it since.
    void draw(Canvas& canvas, const ViewTransform& transform, bool closed) const;
};

// A line from `from` to `to` in XOR.
void drawBand(Canvas& canvas, LogicalPoint from, LogicalPoint to);
// A ring of 6 pixels' radius around a world position.
void drawRing(Canvas& canvas, const ViewTransform& transform, double x, double y);

}  // namespace vorn::meshmodes
