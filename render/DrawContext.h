#pragma once
#include "platform/Canvas.h"
#include "render/ViewTransform.h"
#include "render/WorldBox.h"

namespace vorn {

// What a draw pass draws onto. They differ in buffering, margins and units:
// an export image is drawn in its own pixels, the others in twips.
enum class DrawTarget { Window, Printer, Metafile, ExportImage };

// The sizes of an export image against the window it was asked from.
struct ExportScaling {
    double enlargement = 1.0;     // image width / window client width
    int wholeEnlargement = 1;     // the same with integer division, limited to 1..3
    double twipsPerPixel = 15.0;  // of the export surface (a 96-dpi display)

    // For an image `imageWidth` pixels wide asked from a window `clientWidth` pixels wide.
    static ExportScaling forImage(int imageWidth, int clientWidth, double twipsPerPixel = 15.0);
};

// One pass's view of its target: the fitted mapping, the box, the units. Every
// layer converts world and logical positions to canvas coordinates through
// it, so the same layer code draws in twips on a window and in pixels on an
// export image.
class DrawContext {
public:
    DrawContext(Canvas& canvas, DrawTarget target, const ViewTransform& transform,
                const WorldBox& box, ExportScaling scaling = {});
    // The same view drawn on another canvas that covers only part of it
    // (a band of rows), whose items lie within `near`.
    DrawContext(const DrawContext& whole, Canvas& canvas, const WorldBox& near);

    Canvas& canvas;
    const DrawTarget target;
    const ViewTransform transform;
    const WorldBox box;
    const ExportScaling scaling;
    // Where a layer that asks a culling index looks for what it may draw:
    // the box, or a part of it when the canvas covers only that part. What
    // is drawn is still decided by the box.
    const WorldBox near;

    bool exportImage() const { return target == DrawTarget::ExportImage; }
    // 1080 on a printer, 360 elsewhere.
    int baseMargin() const;
    // The base pen width w: the enlargement rounded up on an export image, 1 elsewhere.
    int penWidth() const;
    Pen pen(Rgb colour, PenStyle style = PenStyle::Solid) const;

    bool inside(double x, double y) const { return box.isInsideBox(x, y); }

    // A logical position (twips, y up) in canvas coordinates: itself, or on
    // an export image its device pixel (y down).
    CanvasPoint toCanvas(LogicalPoint p) const;
    CanvasPoint at(double x, double y) const { return toCanvas(transform.worldToLogical(x, y)); }

    // A size given in twips in canvas units: itself, or on an export image
    // twips / twipsPerPixel * enlargement pixels.
    int size(int twips) const;
    // `p` moved by an offset given in twips with y up, in canvas units.
    CanvasPoint offset(CanvasPoint p, int dxTwips, int dyTwips) const;
    // The rectangle from `p` moved by (-low, -low) to `p` moved by (+high, +high), twips with y up.
    CanvasRect around(CanvasPoint p, int low, int high) const;
};

}  // namespace vorn
