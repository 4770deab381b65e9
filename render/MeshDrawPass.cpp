/*
 * Draws the mesh generator's view in one pass on a canvas. It first fits the view's mapping inside
 * margins for the axes and for a legend that is shown, then draws layers from back to front: a
 * black background fill, the background image, the bed or ice colour map, large-difference
 * triangles, bed contours and breaklines, mesh contours, mesh edges, bad triangles, node circles,
 * mesh breaklines, node numbers, boundary conditions, the region polygon, the frame, the legend
 * and the axes. The pens are built once in MeshPens after the DrawContext exists, and each layer
 * selects the pen it needs. The colour and difference ranges are computed before any drawing
 * because the legend at the end reuses them.
 */
#include <cmath>
#include <cstdio>

#include "model/BoundaryCondition.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Queries.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "render/Annotation.h"
#include "render/BackgroundImage.h"
#include "render/CanvasMapper.h"
#include "render/ColourRange.h"
#include "render/CullingIndex.h"
#include "render/DrawBatch.h"
#include "render/MeshScene.h"
#include "render/Palette.h"
#include "render/SceneLayers.h"
#include "render/Shading.h"

namespace vorn {

namespace {

using Options = MeshDisplayOptions;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{127, 127, 127};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kLightGrey{175, 175, 175};
constexpr Rgb kMagenta{210, 0, 210};
constexpr Rgb kLightCyan{100, 250, 250};
constexpr Rgb kDarkBlue{0, 0, 200};
constexpr Rgb kYellow{255, 255, 0};

constexpr std::int32_t kElevation = 1;  // bed elevation or ice thickness
constexpr int kNodeNumberHeight = 180;  // twips
constexpr int kNodeNumberOffset = 2;    // twips right of and above the node

// The pens of one pass, made once from the target's base width; the node and
// boundary pens already follow "Make background black" and "Make boundary grey".
struct MeshPens {
    // node, noFlow and outflow copy pens declared above them in the member list, which are
    // therefore already built; placing them above those members would copy pens not yet
    // constructed. Outflow shares pendingNode's colour: blue, or light cyan on a black background.
    MeshPens(const DrawContext& context, const Options& options)
        : black(context.pen(kBlack)),
          grey(context.pen(kGrey)),
          red(context.pen(kRed)),
          lightGrey(context.pen(kLightGrey)),
          magenta(context.pen(kMagenta)),
          meshBreakline(context.pen(kDarkBlue, PenStyle::Dashed)),
          bedBreakline(context.pen(kBlack, PenStyle::Dotted)),
          node(options.blackBackground ? lightGrey : black),
          pendingNode(context.pen(options.blackBackground ? kLightCyan : kBlue)),
          noFlow(options.greyBoundary ? grey : red),
          inflow(context.pen(kGreen)),
          outflow(pendingNode) {}

    Pen black, grey, red, lightGrey, magenta, meshBreakline, bedBreakline;
    Pen node, pendingNode, noFlow, inflow, outflow;

    // A two-valued outflow, and any code no condition names, draws as no flow.
    const Pen& forCondition(int code) const {
        // Returns a reference to a member, so one condition always yields the same address, and
        // drawBoundaryConditions compares these addresses to skip redundant pen changes.
        switch (toBoundaryCondition(code)) {
            case BoundaryCondition::Inflow:
                return inflow;
            case BoundaryCondition::Outflow:
                return outflow;
            default:
                return noFlow;
        }
    }
};

// A triangle counts as visible once any non-null corner lies inside the view.
bool anyCornerInside(const DrawContext& context, const Triangle& t) {
    for (const Node* n : t.nodes)
        if (n && context.inside(n->x, n->y)) return true;
    return false;
}

// drawTriangle dereferences all three corners, so callers check this first.
bool hasCorners(const Triangle& t) { return t.nodes[0] && t.nodes[1] && t.nodes[2]; }

// Fills and outlines with whatever pen and brush the caller selected.
void drawTriangle(const DrawContext& context, const Triangle& t) {
    const CanvasPoint corners[3] = {context.at(t.nodes[0]->x, t.nodes[0]->y),
                                    context.at(t.nodes[1]->x, t.nodes[1]->y),
                                    context.at(t.nodes[2]->x, t.nodes[2]->y)};
    context.canvas.drawPolygon(corners);
}

// The colour map's Tin, parameter range and palette, when one is selected and its Tin exists.
struct ColourMapLayer {
    // Stays null when no colour map is chosen or its Tin is absent, which makes the pass skip
    // shading.
    const Tin* tin = nullptr;
    ColourRange range;
    const Palette* palette = &meshBedPalette();
};

// The range comes from the user's numbers, from the bed index when it covers the chosen Tin, or
// from a walk over that Tin. With no Tin and an automatic range, it stays the default.
ColourMapLayer colourMapOf(const MeshScene& scene) {
    const Options& o = scene.options;
    ColourMapLayer map;
    if (o.colourMap == Options::ColourMap::None) return map;
    const bool ice = o.colourMap == Options::ColourMap::IceThickness;
    map.tin = ice ? scene.ice : scene.bed;
    map.palette = ice ? &icePalette() : &meshBedPalette();
    if (!o.automaticRange)
        map.range = ColourRange::user(o.rangeMinimum, o.rangeMaximum);
    else if (map.tin && scene.bedIndex != nullptr && scene.bedIndex->covers(*map.tin))
        map.range = scene.bedIndex->automaticRange(kElevation, ice);
    else if (map.tin)
        map.range = ColourRange::automaticOver(*map.tin, kElevation, ice);
    return map;
}

// The range of |elevation difference| that "Full range" colours over, with
// the bin index that colours one difference.
struct DifferenceRange {
    static constexpr double kMinimumStep = 0.01;

    // Starts high so that the first difference lowers it; the maximum starts at 0 because the
    // magnitudes are never negative.
    double minimum = 999999.9;
    double maximum = 0;
    double step = kMinimumStep;

    void finish() {
        // The negated comparison also catches NaN and a negative span, for example no triangles
        // (999999.9 down to 0) or a user minimum above the maximum. Both fall back to 0.01.
        step = (maximum - minimum) / kColourBins;
        if (!(step >= kMinimumStep)) step = kMinimumStep;
    }

    // Bin i holds magnitudes below minimum + i * step. With minimum 1 and step 0.5, 1.2 gives bin
    // 1 and 1.7 gives bin 2. Values below the minimum give 1 and values past the last bound give
    // kColourBins, so 0 is never returned.
    int colourOf(double magnitude) const {
        for (int i = 1; i <= kColourBins; ++i)
            if (magnitude < minimum + i * step) return i;
        return kColourBins;
    }

    ColourRange asColourRange() const {
        ColourRange r;
        r.minimum = minimum;
        r.maximum = maximum;
        r.step = step;
        return r;
    }
};

bool fullRangeDifferences(const Options& o) {
    return o.largeDifferences && o.differenceDisplay == Options::DifferenceDisplay::FullRange;
}

// A user range reads the same minimum and maximum fields as the colour map. An automatic range
// walks the active triangles with three corners, measuring the absolute centroid difference
// against the bed, and only once the mesh is triangulated.
DifferenceRange differenceRangeOf(const MeshScene& scene) {
    const Options& o = scene.options;
    DifferenceRange range;
    if (!o.automaticRange) {
        range.minimum = o.rangeMinimum;
        range.maximum = o.rangeMaximum;
    } else if (scene.mesh && scene.triangulated) {
        for (const Triangle* t : each<Triangle>(scene.mesh->triangles)) {
            if (!t->isActive() || !hasCorners(*t)) continue;
            const double d = std::fabs(centroidDifference(*t, *scene.bed));
            if (d < range.minimum) range.minimum = d;
            if (d > range.maximum) range.maximum = d;
        }
    }
    range.finish();
    return range;
}

// Mesh triangles whose elevation differs much from the bed: yellow above the
// threshold, or coloured by the size of the difference over its full range.
void drawDifferenceTriangles(const DrawContext& context, const MeshScene& scene,
                             const DifferenceRange& range, const MeshPens& pens) {
    Canvas& canvas = context.canvas;
    const bool fullRange = fullRangeDifferences(scene.options);
    const Palette& palette = meshBedPalette();
    canvas.setPen(pens.grey);
    // Threshold mode selects yellow once; full range selects a palette colour per triangle. The
    // negated comparison skips differences exactly at the threshold and NaN differences.
    if (!fullRange) canvas.setBrush(Brush::solid(kYellow));
    for (const Triangle* t : each<Triangle>(scene.mesh->triangles)) {
        if (!t->isActive() || !hasCorners(*t) || !anyCornerInside(context, *t)) continue;
        const double d = std::fabs(centroidDifference(*t, *scene.bed));
        if (fullRange) {
            canvas.setBrush(Brush::solid(palette[static_cast<std::size_t>(range.colourOf(d))]));
        } else if (!(d > scene.elevationThreshold)) {
            continue;
        }
        drawTriangle(context, *t);
    }
}

void drawBadTriangles(const DrawContext& context, const MeshScene& scene, const MeshPens& pens) {
    context.canvas.setPen(pens.red);
    context.canvas.setBrush(Brush::none());
    for (const Triangle* t : each<Triangle>(scene.mesh->triangles)) {
        if (!t->isActive() || !hasCorners(*t)) continue;
        // A triangle is outlined in red and left unfilled when its quality index is below the
        // threshold and a corner is in view.
        if (t->qualityIndex() < scene.badTriangleThreshold && anyCornerInside(context, *t))
            drawTriangle(context, *t);
    }
}

int radiusOf(const Node& n, const Options& o) {
    // Any status other than fixed, deleted included, uses the floating radius.
    return n.status == kFixed ? o.fixedNodeRadius : o.floatingNodeRadius;
}

void drawNodeCircles(const DrawContext& context, const ItemList& nodes, const Options& o,
                     const Pen& pen) {
    Canvas& canvas = context.canvas;
    canvas.setPen(pen);
    const CanvasMapper at(context);
    // DrawContext::around a point is the point moved by the same offsets wherever it lies.
    const CanvasRect fixedReach = context.around({0, 0}, o.fixedNodeRadius, o.fixedNodeRadius);
    const CanvasRect floatingReach =
        context.around({0, 0}, o.floatingNodeRadius, o.floatingNodeRadius);
    EllipseBatch circles(canvas);
    for (const Node* n : each<Node>(nodes)) {
        if (!context.inside(n->x, n->y)) continue;
        const CanvasPoint p = at(n->x, n->y);
        const CanvasRect& r = n->status == kFixed ? fixedReach : floatingReach;
        circles.add({p.x + r.left, p.y + r.top, p.x + r.right, p.y + r.bottom});
        // A deleted node gets its circle and a cross. The batch is flushed first so that its
        // circles are drawn in this pen before the cross draws directly, and the pen is selected
        // again afterwards.
        if (n->status == kDeleted) {
            circles.flush();
            drawDeletedCross(context, *n);
            canvas.setPen(pen);
        }
    }
    circles.flush();
}

// Circles, not discs: the pass leaves their inside unfilled.
void drawMeshNodes(const DrawContext& context, const MeshScene& scene, const MeshPens& pens) {
    Canvas& canvas = context.canvas;
    const Options& o = scene.options;
    // Pending nodes are drawn after the existing ones, so they lie on top of them. The current
    // node is a red disc of its own status's radius.
    canvas.setBrush(Brush::none());
    drawNodeCircles(context, scene.mesh->nodes, o, pens.node);
    drawNodeCircles(context, scene.mesh->newNodes, o, pens.pendingNode);
    if (const Node* current = scene.currentNode) {
        const int r = radiusOf(*current, o);
        canvas.setPen(pens.red);
        canvas.setBrush(Brush::solid(kRed));
        canvas.drawEllipse(context.around(context.at(current->x, current->y), r, r));
    }
}

void drawNodeNumbers(const DrawContext& context, const Tin& mesh) {
    Canvas& canvas = context.canvas;
    // The font height is scaled to the target. Only the mesh's existing nodes are numbered;
    // pending ones are not.
    canvas.setFont(Font{"Arial", context.size(kNodeNumberHeight)});
    // snprintf truncates to this buffer whatever the number.
    char text[16];
    for (const Node* n : each<Node>(mesh.nodes)) {
        if (!context.inside(n->x, n->y)) continue;
        std::snprintf(text, sizeof text, "%d", n->number);
        canvas.drawText(
            context.offset(context.at(n->x, n->y), kNodeNumberOffset, kNodeNumberOffset), text);
    }
}

// Each boundary segment in the colour of its condition, switching pens only
// where the condition changes along the list.
void drawBoundaryConditions(const DrawContext& context, const ItemList& segments,
                            const MeshPens& pens) {
    Canvas& canvas = context.canvas;
    const Pen* selected = nullptr;
    for (const Segment* s : each<Segment>(segments)) {
        const Node* a = s->nodes[0];
        const Node* b = s->nodes[1];
        // A segment with a missing end is skipped; one end inside the view is enough to draw it.
        // Runs of one condition cost a single pen change: forty segments that change condition
        // twice select a pen three times.
        if (!a || !b) continue;
        if (!context.inside(a->x, a->y) && !context.inside(b->x, b->y)) continue;
        const Pen& pen = pens.forCondition(s->boundaryCode());
        if (&pen != selected) {
            canvas.setPen(pen);
            selected = &pen;
        }
        canvas.drawLine(context.at(a->x, a->y), context.at(b->x, b->y));
    }
}

}  // namespace

PassResult drawMeshScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping,
                         const MeshScene& scene) {
    PassResult result;
    // With no bed, the result reports nothing drawn and an empty plot.
    if (scene.bed == nullptr) return result;
    Tin& bed = *scene.bed;
    const Options& o = scene.options;
    const bool exportImage = surface.target == DrawTarget::ExportImage;

    const ColourMapLayer colourMap = colourMapOf(scene);
    const bool differenceColours = fullRangeDifferences(o);
    // The legend column is reserved only when a legend will actually be drawn, so this must be
    // known before the margins and the fit.
    const bool legendDrawn =
        o.colourLegend && (o.colourMap != Options::ColourMap::None || differenceColours);
    const int base =
        surface.target == DrawTarget::Printer ? Margins::kPrintBase : Margins::kScreenBase;
    Margins margins = Margins::forAnnotation(base, o.axes, legendDrawn);
    if (o.axes)
        margins.right = rightMarginForAxes(canvas, surface.target, mapping.box, margins.right);
    // Only "Scale to Fit" reads the data's extent: other views skip the walk
    // over every node of the bed.
    const auto dataExtent = mapping.fit ? nodeExtent(bed) : std::nullopt;
    if (!mapping.transform.fitToWindow(mapping.box, surface.logicalWidth, surface.logicalHeight,
                                       margins, mapping.fit, dataExtent))
        return result;

    const DrawContext context(canvas, surface.target, mapping.transform, mapping.box,
                              surface.scaling);
    const MeshPens pens(context, o);
    canvas.setPen(pens.black);
    canvas.setBrush(Brush::solid(kWhite));

    result.plot = preparePlot(context);
    // The fill comes after preparePlot, so on an export image it covers that white paint.
    if (o.blackBackground) canvas.fillRectangle(result.plot, kBlack);

    if (o.showBackground && scene.background) drawBackgroundImage(context, *scene.background);

    if (colourMap.tin) {
        // The index, when there is one, with the whole bed in view too: the
        // bands of a triangulation do not overlap, so their order does not
        // change the picture, and its cells reach nodes and pixels place by
        // place, sooner than the lists' order does.
        const CullingIndex* culling = scene.bedIndex;
        drawShadingLayer(context, *colourMap.tin, kElevation, colourMap.range, *colourMap.palette,
                         o.opacity, culling);
        // The shading layer leaves no pen to rely on, so black is selected again.
        canvas.setPen(pens.black);
    }

    Tin* mesh = scene.mesh;
    const bool meshTriangulated = mesh && scene.triangulated;
    // Only full-range colouring reads this range; threshold mode compares against
    // scene.elevationThreshold alone.
    const DifferenceRange differences =
        differenceColours ? differenceRangeOf(scene) : DifferenceRange{};
    if (o.largeDifferences && meshTriangulated)
        drawDifferenceTriangles(context, scene, differences, pens);

    if (o.bedContours && scene.bedContours) {
        canvas.setPen(pens.lightGrey);
        drawContourLayer(context, *scene.bedContours, scene.bedContourIndex);
    }
    if (o.bedBreaklines) {
        canvas.setPen(pens.bedBreakline);
        drawSegmentsWithAnEndInside(context, bed.breaklines);
    }
    // Mesh contours, edges and bad triangles all need a triangulated mesh; nodes, breaklines and
    // numbers need only a mesh.
    if (o.meshContours && scene.triangulated && scene.meshContours) {
        canvas.setPen(pens.magenta);
        drawContourLayer(context, *scene.meshContours, scene.meshContourIndex);
    }
    if (o.mesh && meshTriangulated) {
        canvas.setPen(pens.grey);
        // One colour: the edges' order does not change the picture.
        if (scene.meshIndex != nullptr && scene.meshIndex->covers(*mesh))
            drawClippedEdges(context, *scene.meshIndex);
        else
            drawClippedEdges(context, mesh->sides);
    }
    if (o.badTriangles && meshTriangulated) drawBadTriangles(context, scene, pens);
    if (o.meshNodes && mesh) drawMeshNodes(context, scene, pens);
    if (o.meshBreaklines && mesh) {
        canvas.setPen(pens.meshBreakline);
        drawSegmentsWithAnEndInside(context, mesh->breaklines);
        // Those drawn since the last triangulation, as they are clicked.
        drawSegmentsWithAnEndInside(context, mesh->newBreaklines);
    }
    if (o.nodeNumbers && mesh) drawNodeNumbers(context, *mesh);

    // The generated boundary replaces the drawn one once the mesh is built on it.
    const Tin* boundaryTin =
        scene.triangulated && scene.boundaryNodesGenerated && mesh ? mesh : scene.boundary;
    if (boundaryTin) drawBoundaryConditions(context, boundaryTin->boundarySegments, pens);

    if (scene.regionPolygon) {
        canvas.setPen(pens.red);
        drawSegmentsWithAnEndInside(context, scene.regionPolygon->boundarySegments);
    }

    canvas.setPen(pens.black);
    // An export image was painted rather than clipped, so it has no clip to clear. Other targets
    // drop the plot's clip so that the frame and annotation can reach the margins.
    if (!exportImage) canvas.clearClip();
    drawFrame(context);
    if (exportImage) paintExportMargins(context);

    const AnnotationFonts fonts = AnnotationFonts::MeshGenerator;
    if (legendDrawn) {
        const bool iceMap = o.colourMap == Options::ColourMap::IceThickness;
        const char* heading = iceMap ? "Ice Thickness" : "Bed Elevation";
        // Without a colour map, the legend shows the full-range difference bins over the bed
        // palette, under the "Bed Elevation" heading.
        if (o.colourMap != Options::ColourMap::None)
            drawColourLegend(context, heading, colourMap.range, *colourMap.palette, fonts);
        else
            drawColourLegend(context, heading, differences.asColourRange(), meshBedPalette(),
                             fonts);
    }
    if (o.axes) drawAxes(context, fonts);

    // The canvas's own defaults again: the pass's pens, brush and fonts end with it.
    canvas.setPen(Pen{});
    canvas.setBrush(Brush{});
    canvas.setFont(Font{});
    result.drawn = true;
    return result;
}

}  // namespace vorn
