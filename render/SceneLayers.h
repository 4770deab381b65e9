#pragma once
// The layers the three programs' passes share: segments, clipped edges, node
// symbols, the frame and the export's white margins. Each reads a Tin's lists
// and draws through a DrawContext with the pen the caller selected, unless a
// layer says otherwise.
#include <memory>

#include "platform/Canvas.h"

namespace vorn {

class CullingIndex;
class DrawContext;
class ItemList;
class Node;

// Every segment of the list with at least one end strictly inside the world
// box, end to end: breaklines, boundaries, region polygons, contour pieces.
// A segment with both ends outside is not drawn even when it crosses the view.
void drawSegmentsWithAnEndInside(const DrawContext& context, const ItemList& segments);

// Every edge of the list clipped to the world box: whole when both ends are
// strictly inside, otherwise the part inside, nothing when it misses the box.
void drawClippedEdges(const DrawContext& context, const ItemList& edges);
// The same for the edges of the index's Tin near the box.
void drawClippedEdges(const DrawContext& context, const CullingIndex& index);

// How node symbols look: the view's settings of the "Modification" menu.
struct NodeSymbolStyle {
    static constexpr int kLowHalf = 45;   // twips left of and below the node
    static constexpr int kHighHalf = 46;  // right of and above

    int lowHalf = kLowHalf;
    int highHalf = kHighHalf;
    bool nodeColourSet = false;
    Rgb nodeColour{};
    bool lineColourSet = false;
    Rgb lineColour{};
    bool lineWidthSet = false;
    int lineWidth = 1;  // pixels

    void increaseNodeSize();
    // Refused (false, nothing changes) while either half-size is below 7.
    bool decreaseNodeSize();
    void normalNodeSize();
    void increaseLineWidth();
    void decreaseLineWidth();  // not below 1
    void normalLineWidth();
    void defaultColours();  // "Default...": clears both colour flags
};

// The node symbol at a node: with the current pen and brush an ellipse of the
// style's half-sizes, or, with a node colour set, only its rim framed 20 twips
// thick in that colour.
void drawNodeSymbol(const DrawContext& context, const Node& node, const NodeSymbolStyle& style);
// The red cross of a deleted node, +-75 twips; selects the red pen and leaves it selected.
void drawDeletedCross(const DrawContext& context, const Node& node);

// A layer of node symbols drawn as drawNodeSymbol draws each (or, with
// `plain`, always the ellipse with the current brush), the pen selected, the
// nodes strictly inside the world box only, each deleted node with its cross
// right after its symbol. The symbols reach the canvas in batches; finish()
// draws the last batch and leaves the pen selected.
class NodeSymbolLayer {
public:
    NodeSymbolLayer(const DrawContext& context, const NodeSymbolStyle& style, const Pen& pen,
                    bool plain = false);
    NodeSymbolLayer(const NodeSymbolLayer&) = delete;
    NodeSymbolLayer& operator=(const NodeSymbolLayer&) = delete;
    ~NodeSymbolLayer();

    void add(const Node& node);
    void finish();

private:
    struct Batch;
    const DrawContext& context_;
    const NodeSymbolStyle& style_;
    const Pen pen_;
    const bool plain_;
    std::unique_ptr<Batch> batch_;
};

// The world box's frame with the black pen: lower-left, upper-left,
// upper-right, lower-right, back to lower-left.
void drawFrame(const DrawContext& context);
// Export image: paints white the strips outside the frame, so that anything
// drawn beyond it disappears and the frame stays.
void paintExportMargins(const DrawContext& context);

}  // namespace vorn
