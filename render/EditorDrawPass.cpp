#include <string>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Tin.h"
#include "render/Annotation.h"
#include "render/BackgroundImage.h"
#include "render/BandDrawing.h"
#include "render/ColourRange.h"
#include "render/CullingIndex.h"
#include "render/EditorScene.h"
#include "render/Palette.h"
#include "render/Shading.h"

namespace vorn {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{127, 127, 127};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// The pens of one pass, made once from the target's base width.
struct EditorPens {
    explicit EditorPens(const DrawContext& context, const NodeSymbolStyle& style)
        : black(context.pen(kBlack)),
          grey(context.pen(kGrey)),
          red(context.pen(kRed)),
          blue(context.pen(kBlue)),
          breakline(context.pen(kBlack, PenStyle::Dotted)),
          pendingBreakline(context.pen(kBlue, PenStyle::Dotted)),
          boundary(context.pen(kRed, PenStyle::Dotted)) {
        // The custom line pen stands in for the breakline pen only.
        if (style.lineColourSet || style.lineWidthSet)
            breakline = Pen{PenStyle::Dotted, style.lineWidth,
                            style.lineColourSet ? style.lineColour : kBlack};
    }

    Pen black, grey, red, blue, breakline, pendingBreakline, boundary;
};

// The left margin's legend column: in the bed editor an export image's column
// grows with its whole-number enlargement, so that the enlarged legend fits.
int legendColumnWidth(const EditorScene& scene, const PassSurface& surface) {
    if (scene.kind == EditorKind::Bed && surface.target == DrawTarget::ExportImage)
        return Margins::kLegendWidth * surface.scaling.wholeEnlargement;
    return Margins::kLegendWidth;
}

ColourRange colourRangeOf(const EditorScene& scene) {
    const ContourColourSettings& c = scene.contourColour;
    if (!c.automaticRange) return ColourRange::user(c.userMinimum, c.userMaximum);
    const bool ice = scene.kind == EditorKind::Ice;
    if (scene.index != nullptr && scene.index->covers(*scene.tin))
        return scene.index->automaticRange(c.colourParameter, ice);
    return ColourRange::automaticOver(*scene.tin, c.colourParameter, ice);
}

const Palette& paletteOf(const EditorScene& scene) {
    return scene.kind == EditorKind::Bed ? bedPalette() : icePalette();
}

// The legend's heading: the shaded parameter's name as the node type gives it.
std::string legendHeading(const Tin& tin, std::int32_t parameter) {
    const auto* first = static_cast<const Node*>(tin.nodes.head());
    const char* name = first ? first->parameterName(parameter) : nullptr;
    return name ? name : "unknown value";
}

void drawNodes(const DrawContext& context, const EditorScene& scene, const EditorPens& pens) {
    Canvas& canvas = context.canvas;
    const Tin& tin = *scene.tin;
    const NodeSymbolStyle& style = scene.symbols;

    NodeSymbolLayer symbols(context, style, pens.black);
    const auto draw = [&symbols](const Node* n) { symbols.add(*n); };
    // Zoomed into a large Tin, only the nodes near the view are looked at.
    if (scene.index != nullptr && scene.index->covers(tin))
        scene.index->forEachNode(context.box, draw);
    else
        for (const Node* n : each<Node>(tin.nodes)) draw(n);
    symbols.finish();

    // Pending nodes keep the plain symbol whatever the node colour.
    NodeSymbolLayer pending(context, style, pens.blue, true);
    for (const Node* n : each<Node>(tin.newNodes)) pending.add(*n);
    pending.finish();

    if (const Node* current = scene.currentNode) {
        canvas.setPen(pens.red);
        canvas.setBrush(Brush::solid(kRed));
        canvas.drawEllipse(
            context.around(context.at(current->x, current->y), style.lowHalf, style.highHalf));
        canvas.setBrush(Brush::solid(kWhite));
    }
}

// The region being drawn: its segments and, as a red disc of the default
// size, the vertex it started from.
void drawRegionPolygon(const DrawContext& context, const Tin& region, const EditorPens& pens) {
    Canvas& canvas = context.canvas;
    canvas.setPen(pens.red);
    drawSegmentsWithAnEndInside(context, region.boundarySegments);
    const auto* first = static_cast<const Node*>(region.newNodes.head());
    if (first && context.inside(first->x, first->y)) {
        canvas.setBrush(Brush::solid(kRed));
        canvas.drawEllipse(context.around(context.at(first->x, first->y), NodeSymbolStyle::kLowHalf,
                                          NodeSymbolStyle::kHighHalf));
        canvas.setBrush(Brush::solid(kWhite));
    }
}

}  // namespace

PassResult drawEditorScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping,
                           const EditorScene& scene) {
    PassResult result;
    if (scene.tin == nullptr) return result;
    const Tin& tin = *scene.tin;
    const AnnotationSettings& annotation = scene.annotation;
    const bool exportImage = surface.target == DrawTarget::ExportImage;

    const int base =
        surface.target == DrawTarget::Printer ? Margins::kPrintBase : Margins::kScreenBase;
    const bool legendColumn =
        annotation.colourLegend || annotation.distanceScale || annotation.title;
    Margins margins = Margins::forAnnotation(base, annotation.axes, legendColumn,
                                             legendColumnWidth(scene, surface));
    if (annotation.axes)
        margins.right = rightMarginForAxes(canvas, surface.target, mapping.box, margins.right);
    // Only "Scale to Fit" tightens the box to the data: a zoomed view skips
    // the walk over every node. A window smaller than its margins has no
    // plot to draw into.
    const auto dataExtent = mapping.fit ? nodeExtent(tin) : std::nullopt;
    if (!mapping.transform.fitToWindow(mapping.box, surface.logicalWidth, surface.logicalHeight,
                                       margins, mapping.fit, dataExtent))
        return result;

    const DrawContext context(canvas, surface.target, mapping.transform, mapping.box,
                              surface.scaling);
    const EditorPens pens(context, scene.symbols);
    canvas.setPen(pens.black);
    canvas.setBrush(Brush::solid(kWhite));

    result.plot = preparePlot(context);

    if (scene.showBackground && scene.background) drawBackgroundImage(context, *scene.background);

    // The index for the layers whose picture does not depend on the order of
    // their items (the fills and edges of a triangulation do not overlap or
    // share one colour), with the whole Tin in view too: its cells hand the
    // items over place by place, which reaches their nodes and pixels sooner
    // than the lists' order does, and a band of rows asks only for its part.
    const CullingIndex* culling =
        scene.index != nullptr && scene.index->covers(tin) ? scene.index : nullptr;

    const ContourColourSettings& contourColour = scene.contourColour;
    const bool shaded = contourColour.colourParameter != 0;
    const ColourRange range = shaded ? colourRangeOf(scene) : ColourRange{};
    // The shading and the triangulation: most of the work of a large Tin,
    // fills that do not overlap and lines of one pen, which two threads can
    // draw in bands of rows.
    const auto drawTriangulationLayers = [&](const DrawContext& on) {
        if (shaded) {
            on.canvas.setPen(Pen{PenStyle::None, 1, kBlack});
            drawShadingLayer(on, tin, contourColour.colourParameter, range, paletteOf(scene),
                             contourColour.opacity, culling);
        }
        if (scene.triangulation) {
            on.canvas.setPen(pens.grey);
            if (culling != nullptr)
                drawClippedEdges(on, *culling);
            else
                drawClippedEdges(on, tin.sides);
        }
    };
    const std::size_t triangulationItems =
        shaded || scene.triangulation ? static_cast<std::size_t>(tin.triangles.count()) : 0;
    if (!scene.inBands || !drawInTwoBands(context, triangulationItems, drawTriangulationLayers))
        drawTriangulationLayers(context);
    // The node discs below are white again whatever the bands left selected.
    if (shaded) {
        canvas.setPen(pens.black);
        canvas.setBrush(Brush::solid(kWhite));
    }
    if (scene.triangulation) canvas.setPen(pens.grey);

    if (scene.breaklines) {
        canvas.setPen(pens.breakline);
        drawSegmentsWithAnEndInside(context, tin.breaklines);
        canvas.setPen(pens.pendingBreakline);
        drawSegmentsWithAnEndInside(context, tin.newBreaklines);
    }

    if (contourColour.contourParameter != 0 && scene.contours) {
        canvas.setPen(pens.grey);
        drawContourLayer(context, *scene.contours, scene.contourIndex);
    }

    if (scene.boundary) {
        canvas.setPen(pens.boundary);
        drawSegmentsWithAnEndInside(context, tin.boundarySegments);
    }

    if (scene.nodes) drawNodes(context, scene, pens);

    if (scene.regionPolygon) drawRegionPolygon(context, *scene.regionPolygon, pens);

    canvas.setPen(pens.black);
    if (!exportImage) canvas.clearClip();
    drawFrame(context);
    if (exportImage) paintExportMargins(context);

    const AnnotationFonts fonts = AnnotationFonts::Editor;
    if (annotation.title) drawTitle(context, annotation.titleText, fonts);
    if (annotation.axes) drawAxes(context, fonts);
    const bool legendDrawn = annotation.colourLegend && shaded;
    if (legendDrawn)
        drawColourLegend(context, legendHeading(tin, contourColour.colourParameter), range,
                         paletteOf(scene), fonts);
    if (annotation.distanceScale) {
        canvas.setPen(pens.black);
        drawDistanceScale(context, annotation.scaleLength, legendDrawn);
    }

    // The canvas's own defaults again: the pass's pens, brush and fonts end with it.
    canvas.setPen(Pen{});
    canvas.setBrush(Brush{});
    canvas.setFont(Font{});
    result.drawn = true;
    return result;
}

}  // namespace vorn
