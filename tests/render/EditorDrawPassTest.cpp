/*
 * Checks the editor draw pass through a recording canvas. The fixture builds a small triangulated
 * Tin carrying every kind of overlay and points an EditorScene and a ViewMapping at it. Each test
 * sets scene switches, draws for a window, a printer or an image export, and inspects the recorded
 * calls by kind, pen, brush and rectangle. Expected positions come from a DrawContext built on the
 * transform and box the pass left in the mapping, not from fixed numbers. Layer order is checked
 * by sorting each call into the Layer enum and requiring the resulting sequence to be sorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/ContourSet.h"
#include "platform/RecordingCanvas.h"
#include "render/BackgroundImage.h"
#include "render/EditorScene.h"
#include "render/Palette.h"
#include "tests/model/TinFixture.h"

namespace vorn {
namespace {

using Call = RecordingCanvas::Call;
using Kind = RecordingCanvas::Kind;

// These are the colours pens and brushes are matched against. Grey serves both the triangulation
// and the contour lines, so the layer test tells those two apart by their position relative to the
// breaklines.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{127, 127, 127};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// A triangulated 5 by 5 grid over (0, 0) to (100, 100), bed elevation rising
// to the north-east, with one breakline, one pending breakline, one boundary
// segment, a deleted node and a pending node.
class EditorDrawPassTest : public testing::TinFixture {
protected:
    // The grid has nodes every 25 m with z = 0.1 i + 0.3 j: node (50, 75) has i 2 and j 3, so z
    // 1.1, and the corner (100, 100) has z 1.6.
    EditorDrawPassTest() {
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) addNode(25.0 * i, 25.0 * j, 0.1 * i + 0.3 * j);
        commit();
        tin.triangulate();
        tin.buildSides();
        // The node is marked deleted only after triangulating and building the sides, so it still
        // belongs to the triangulation; the pass draws it as a cross.
        nodeAt(50, 50)->status = kDeleted;
        tin.breaklines.append(new Segment(1, nodeAt(0, 0), nodeAt(50, 25)));
        tin.newBreaklines.append(new Segment(1, nodeAt(50, 75), nodeAt(100, 100)));
        tin.boundarySegments.append(new Segment(1, nodeAt(0, 100), nodeAt(25, 100)));
        // This node is created but never committed, so it is the pending node drawn as a blue
        // disc.
        pending = tin.newNode(60, 40);
        contours = std::make_unique<ContourSet>(tin, 0.25, 1);

        scene.tin = &tin;
        scene.contours = contours.get();
        // The box is fitted to the extent of the nodes with the editor border; the tests rely on
        // every committed node lying strictly inside it.
        mapping.box =
            WorldBox::scaleToFit(tin.nodes.count(), *nodeExtent(tin), WorldBox::kEditorBorder);
    }

    // A linear search by exact coordinates. Exact equality works because the nodes sit on
    // multiples of 25. A miss records a test failure and returns null.
    Node* nodeAt(double x, double y) {
        for (Node* n : each<Node>(tin.nodes))
            if (n->x == x && n->y == y) return n;
        ADD_FAILURE() << "no node at " << x << ", " << y;
        return nullptr;
    }

    // This turns on the triangulation, breaklines, boundary, nodes, contours and shading, sets a
    // current node, and fills the annotation with the title "Reach".
    void showEverything() {
        scene.triangulation = scene.breaklines = scene.boundary = scene.nodes = true;
        scene.contourColour.contourParameter = 1;
        scene.contourColour.colourParameter = 1;
        scene.currentNode = nodeAt(25, 25);
        scene.annotation = {true, true, true, 10.0, true, "Reach"};
    }

    PassResult draw(DrawTarget target = DrawTarget::Window) {
        // The canvas persists between draws, so its calls are cleared first and each test sees
        // only the last pass.
        canvas.calls.clear();
        return drawEditorScene(canvas, PassSurface::wholeCanvas(canvas, target), mapping, scene);
    }

    PassResult drawExport() {
        PassSurface surface = PassSurface::wholeCanvas(canvas, DrawTarget::ExportImage);
        // With the 1000 pixel wide canvas used by the export tests, this gives the enlargement of
        // 2.5 noted there, which is 1000 over 400.
        surface.scaling = ExportScaling::forImage(canvas.deviceWidth(), 400);
        canvas.calls.clear();
        return drawEditorScene(canvas, surface, mapping, scene);
    }

    // Picks out one layer by exact pen equality of style, width and colour.
    std::vector<Call> linesDrawnWith(const Pen& pen) const {
        std::vector<Call> out;
        for (const Call& c : canvas.callsOf(Kind::Line))
            if (c.pen == pen) out.push_back(c);
        return out;
    }

    Node* pending = nullptr;
    std::unique_ptr<ContourSet> contours;
    EditorScene scene;
    ViewMapping mapping;
    RecordingCanvas canvas{800, 600};
};

// Which layer of the pass drew a call, from its kind and pen.
enum Layer {
    // The values ascend in the order the pass must draw its layers, and the sortedness check
    // relies on this. kLayerCount is the number of layers.
    kClip,
    kShading,
    kTriangulation,
    kBreaklines,
    kPendingBreaklines,
    kContours,
    kBoundary,
    kNodes,
    kUnclip,
    kFrame,
    kAnnotation,
    kLayerCount
};

// Calls are sorted into layers. After ClearClip, every call except the frame's polyline counts as
// annotation. Grey lines before the first black dotted breakline count as triangulation, and those
// after it as contours.
TEST_F(EditorDrawPassTest, LayersFollowOneAnotherInTheirOrder) {
    showEverything();
    const PassResult result = draw();
    ASSERT_TRUE(result.drawn);

    const Pen grey{PenStyle::Solid, 1, kGrey};
    std::vector<int> layers;
    bool unclipped = false, breaklinesSeen = false;
    for (const Call& c : canvas.calls) {
        int layer = -1;
        if (unclipped && c.kind != Kind::Polyline) {
            layer = kAnnotation;
        } else if (c.kind == Kind::Clip) {
            layer = kClip;
            EXPECT_EQ(c.rect, result.plot);
        } else if (c.kind == Kind::Polygon) {
            layer = kShading;
            EXPECT_EQ(c.pen.style, PenStyle::None);
        } else if (c.kind == Kind::Line && c.pen == grey) {
            layer = breaklinesSeen ? kContours : kTriangulation;
        } else if (c.kind == Kind::Pixel) {
            layer = kContours;
        } else if (c.kind == Kind::Line && c.pen == Pen{PenStyle::Dotted, 1, kBlack}) {
            layer = kBreaklines;
            breaklinesSeen = true;
        } else if (c.kind == Kind::Line && c.pen == Pen{PenStyle::Dotted, 1, kBlue}) {
            layer = kPendingBreaklines;
        } else if (c.kind == Kind::Line && c.pen == Pen{PenStyle::Dotted, 1, kRed}) {
            layer = kBoundary;
        } else if (c.kind == Kind::Ellipse ||
                   (c.kind == Kind::Line && c.pen == Pen{PenStyle::Solid, 1, kRed})) {
            layer = kNodes;
        } else if (c.kind == Kind::ClearClip) {
            layer = kUnclip;
            unclipped = true;
        } else if (c.kind == Kind::Polyline) {
            layer = kFrame;
        }
        ASSERT_NE(layer, -1) << "unexpected call of kind " << static_cast<int>(c.kind);
        layers.push_back(layer);
    }
    // A sorted sequence means no call of an earlier layer follows one of a later layer. The loop
    // below then requires each layer to appear at least once.
    EXPECT_TRUE(std::is_sorted(layers.begin(), layers.end()));
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_NE(std::find(layers.begin(), layers.end(), layer), layers.end())
            << "layer " << layer << " missing";
    // Every edge lies inside the fitted box, so every one is drawn whole.
    EXPECT_EQ(std::count(layers.begin(), layers.end(), kTriangulation), tin.sides.count());
    // The texts of the annotation include the title and the legend's heading.
    const auto texts = canvas.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reach"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Bed Elevation"), texts.end());
}

TEST_F(EditorDrawPassTest, NothingWithoutATinOrWithoutRoomForThePlot) {
    scene.tin = nullptr;
    EXPECT_FALSE(draw().drawn);
    EXPECT_TRUE(canvas.calls.empty());

    scene.tin = &tin;
    showEverything();
    const ViewMapping before = mapping;
    // The pass declines when the canvas cannot hold its margins.
    canvas = RecordingCanvas(40, 30);  // 600 by 450 twips, less than its margins
    EXPECT_FALSE(draw().drawn);
    EXPECT_TRUE(canvas.calls.empty());
    // When the pass declines, it leaves the mapping's box and transform as they were.
    EXPECT_EQ(mapping.box, before.box);
    EXPECT_EQ(mapping.transform, before.transform);
}

TEST_F(EditorDrawPassTest, NodesPendingNodesDeletedCrossAndCurrentNode) {
    scene.currentNode = nodeAt(25, 25);
    scene.symbols.nodeColourSet = true;
    scene.symbols.nodeColour = {0, 160, 0};
    ASSERT_TRUE(draw().drawn);

    // Every committed node is strictly inside the fitted box, and with a node
    // colour each is a ring of that colour.
    const auto rings = canvas.callsOf(Kind::FrameEllipse);
    // With a node colour set, the committed nodes are drawn as rings, one for each node in the
    // list.
    EXPECT_EQ(static_cast<int>(rings.size()), tin.nodes.count());
    for (const Call& c : rings) EXPECT_EQ(c.colour, (Rgb{0, 160, 0}));

    // Discs: the pending node in blue, the current node in red on red.
    const auto discs = canvas.callsOf(Kind::Ellipse);
    ASSERT_EQ(discs.size(), 2u);
    const DrawContext context(canvas, DrawTarget::Window, mapping.transform, mapping.box);
    // The pending disc comes before the current node's disc, and both use the same rectangle size
    // around their points.
    EXPECT_EQ(discs[0].rect, context.around(context.at(60, 40), 45, 46));
    EXPECT_EQ(discs[0].pen.colour, kBlue);
    EXPECT_EQ(discs[1].rect, context.around(context.at(25, 25), 45, 46));
    EXPECT_EQ(discs[1].pen.colour, kRed);
    EXPECT_EQ(discs[1].brush, Brush::solid(kRed));

    // The deleted node's cross.
    const CanvasPoint deleted = context.at(50, 50);
    const auto crosses = linesDrawnWith(Pen{PenStyle::Solid, 1, kRed});
    ASSERT_EQ(crosses.size(), 2u);
    // The first stroke of the cross runs diagonally through the deleted node.
    EXPECT_EQ(crosses[0].points, (std::vector<CanvasPoint>{context.offset(deleted, -75, -75),
                                                           context.offset(deleted, 75, 75)}));

    // Without the node colour, committed nodes are white discs with black rims.
    scene.symbols.defaultColours();
    draw();
    EXPECT_TRUE(canvas.callsOf(Kind::FrameEllipse).empty());
    const auto plain = canvas.callsOf(Kind::Ellipse);
    ASSERT_EQ(static_cast<int>(plain.size()), tin.nodes.count() + 2);
    EXPECT_EQ(plain[0].pen, (Pen{PenStyle::Solid, 1, kBlack}));
    EXPECT_EQ(plain[0].brush, Brush::solid(kWhite));
}

// The region is a separate Tin: newNode gives its first vertex and addBoundaryVertex gives the
// next two, which makes two red sides. The side running out to (150, 150) is drawn to its true
// end, not cut at the box.
TEST_F(EditorDrawPassTest, RegionPolygonInRedWithItsFirstVertexAsADefaultDisc) {
    Tin region{shallow};
    region.newNode(10, 10);
    region.addBoundaryVertex(90, 10);
    region.addBoundaryVertex(150, 150);  // outside the box; the segment to it has an end inside
    scene.regionPolygon = &region;
    scene.nodes = false;
    scene.symbols.increaseNodeSize();
    draw();

    const DrawContext context(canvas, DrawTarget::Window, mapping.transform, mapping.box);
    const auto sides = linesDrawnWith(Pen{PenStyle::Solid, 1, kRed});
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[1].points,
              (std::vector<CanvasPoint>{context.at(90, 10), context.at(150, 150)}));
    const auto discs = canvas.callsOf(Kind::Ellipse);
    ASSERT_EQ(discs.size(), 1u);
    // Even after increaseNodeSize, the first vertex's disc has the same rectangle as the default
    // node disc.
    EXPECT_EQ(discs[0].rect, context.around(context.at(10, 10), 45, 46));
    EXPECT_EQ(discs[0].brush, Brush::solid(kRed));
}

// For both editors, every shading band has alpha 153 and a brush colour taken from that editor's
// own palette.
TEST_F(EditorDrawPassTest, ShadingUsesTheEditorsPalette) {
    scene.contourColour.colourParameter = 1;
    for (const EditorKind kind : {EditorKind::Bed, EditorKind::Ice}) {
        scene.kind = kind;
        const Palette& palette = kind == EditorKind::Bed ? bedPalette() : icePalette();
        draw();
        const auto bands = canvas.callsOf(Kind::Polygon);
        ASSERT_FALSE(bands.empty());
        for (const Call& c : bands) {
            EXPECT_EQ(c.brush.alpha, 153);
            EXPECT_NE(std::find(palette.begin(), palette.end(), c.brush.colour), palette.end());
        }
        // The nodes drawn after the bands are white discs again.
        const auto discs = canvas.callsOf(Kind::Ellipse);
        ASSERT_FALSE(discs.empty());
        EXPECT_EQ(discs[0].brush, Brush::solid(kWhite));
    }
}

// A wider line replaces the breakline pen only: the committed breakline becomes 2 wide while the
// pending one stays 1 wide and blue. A custom line colour then replaces the breakline's black.
TEST_F(EditorDrawPassTest, CustomLinePenReplacesTheBreaklinePenOnly) {
    scene.breaklines = true;
    scene.symbols.increaseLineWidth();
    draw();
    EXPECT_EQ(linesDrawnWith(Pen{PenStyle::Dotted, 2, kBlack}).size(), 1u);
    EXPECT_EQ(linesDrawnWith(Pen{PenStyle::Dotted, 1, kBlue}).size(), 1u);

    scene.symbols.lineColourSet = true;
    scene.symbols.lineColour = {200, 100, 0};
    draw();
    EXPECT_EQ(linesDrawnWith(Pen{PenStyle::Dotted, 2, {200, 100, 0}}).size(), 1u);
}

// The export draws in pixels throughout with no clip. It opens with a white fill of the whole
// canvas, and every line and polyline gets a pen 3 wide.
TEST_F(EditorDrawPassTest, ExportImageIsInPixelsWithWidePensAndWhiteMargins) {
    showEverything();
    canvas = RecordingCanvas(1000, 800);
    const PassResult result = drawExport();  // enlargement 2.5
    ASSERT_TRUE(result.drawn);

    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls[0].kind, Kind::FillRectangle);
    EXPECT_EQ(canvas.calls[0].rect, (CanvasRect{0, 0, 1000, 800}));
    EXPECT_EQ(canvas.calls[0].colour, kWhite);
    EXPECT_TRUE(canvas.callsOf(Kind::Clip).empty());
    for (const Call& c : canvas.calls) {
        EXPECT_EQ(c.mapping, Canvas::Mapping::Pixels);
        if (c.kind == Kind::Line || c.kind == Kind::Polyline) {
            EXPECT_EQ(c.pen.width, 3);
        }
    }

    // After the frame, the four strips around it are painted white.
    const auto frame = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                                    [](const Call& c) { return c.kind == Kind::Polyline; });
    ASSERT_NE(frame, canvas.calls.end());
    const CanvasRect& plot = result.plot;
    EXPECT_EQ(frame->points[1], (CanvasPoint{plot.left, plot.top}));
    EXPECT_EQ(frame->points[3], (CanvasPoint{plot.right, plot.bottom}));
    std::vector<CanvasRect> strips;
    for (auto c = frame + 1; c != canvas.calls.end() && c->kind == Kind::FillRectangle; ++c)
        strips.push_back(c->rect);
    // The strips are left, top, right and bottom. The right and bottom strips start one past
    // plot.right and plot.bottom, beyond the frame's corner point at (plot.right, plot.bottom).
    EXPECT_EQ(strips, (std::vector<CanvasRect>{{0, 0, plot.left, 800},
                                               {0, 0, 1000, plot.top},
                                               {plot.right + 1, 0, 1000, 800},
                                               {0, plot.bottom + 1, 1000, 800}}));
}

TEST_F(EditorDrawPassTest, LegendColumnWidensTheLeftMargin) {
    // Plot left in image pixels of a 2.5 times enlarged export (15 twips per
    // pixel): base 360 plus the legend column, 1440 times the whole-number
    // enlargement 2 in the bed editor and 1440 in the ice editor; without a
    // legend column 180 less than the base.
    struct Case {
        EditorKind kind;
        bool distanceScale;
        int plotLeft;
    };
    // Traced at 15 twips per pixel: the bed editor with a scale gives (360 + 2880) / 15 = 216, the
    // ice editor gives (360 + 1440) / 15 = 120, and no legend column gives (360 - 180) / 15 = 12.
    for (const Case& c : {Case{EditorKind::Bed, true, 216}, Case{EditorKind::Ice, true, 120},
                          Case{EditorKind::Bed, false, 12}}) {
        scene.kind = c.kind;
        scene.annotation.distanceScale = c.distanceScale;
        mapping.fit = true;
        canvas = RecordingCanvas(1000, 800);
        EXPECT_EQ(drawExport().plot.left, c.plotLeft)
            << "kind " << static_cast<int>(c.kind) << " scale " << c.distanceScale;
    }

    // On a window the legend switch widens the margin even with nothing to
    // shade, though no legend is drawn.
    scene.kind = EditorKind::Bed;
    scene.annotation = {};
    scene.annotation.colourLegend = true;
    canvas = RecordingCanvas(800, 600);
    // On the 800 by 600 window the plot's left edge lands at 1800 twips, and no text is drawn.
    EXPECT_EQ(draw().plot.left, 1800);
    EXPECT_TRUE(canvas.texts().empty());

    // A printer's base margin is 1080, here less the 180 of the missing legend column.
    scene.annotation = {};
    EXPECT_EQ(draw(DrawTarget::Printer).plot.left, 900);
}

// A 2 by 2 image of 50 m pixels from (0, 100) spans x 0 to 100 and, with the y size taken without
// its sign, y 100 down to 0, which is the whole grid. It is the first call after the clip, it is
// never drawn on a printer, and it is not drawn when showBackground is off.
TEST_F(EditorDrawPassTest, BackgroundImageFirstAndNeverOnAPrinter) {
    BackgroundImage background;
    background.place(RasterImage{2, 2, std::vector<std::uint32_t>(4)}, 50.0, 50.0, 0.0, 100.0);
    scene.background = &background;
    scene.showBackground = true;
    draw();
    ASSERT_GE(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].kind, Kind::Clip);
    EXPECT_EQ(canvas.calls[1].kind, Kind::Image);

    draw(DrawTarget::Printer);
    EXPECT_TRUE(canvas.callsOf(Kind::Image).empty());

    scene.showBackground = false;
    draw();
    EXPECT_TRUE(canvas.callsOf(Kind::Image).empty());
}

}  // namespace
}  // namespace vorn
