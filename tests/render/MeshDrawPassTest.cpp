/*
 * Checks drawMeshScene by running it on a RecordingCanvas and inspecting the recorded calls by
 * kind, by pen or brush colour and by position in the call list. The fixture builds a flat
 * nine-node bed and leaves the mesh, boundary and ice Tins for each test to fill, then wires them
 * into a MeshScene whose options and flags choose the layers. draw() clears the recording before
 * each pass, so a test that draws twice sees only the second pass. at() converts a node through
 * the mapping's transform, so expected coordinates use the same logical units as the window pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "platform/RecordingCanvas.h"
#include "render/MeshScene.h"
#include "render/Palette.h"

namespace vorn {
namespace {

using Call = RecordingCanvas::Call;
using Kind = RecordingCanvas::Kind;
using Options = MeshDisplayOptions;

// linesIn and firstIndex compare whole Rgb values against these, so a layer drawn one channel off
// would count as absent.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{127, 127, 127};
constexpr Rgb kLightGrey{175, 175, 175};
constexpr Rgb kLightCyan{100, 250, 250};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kDarkBlue{0, 0, 200};

// A flat bed of 0 over (0, 0) to (1000, 1000) in a window of 800 by 600 pixels.
class MeshDrawPassTest : public ::testing::Test {
protected:
    // Nodes are committed before triangulate; a node not yet committed is treated as pending, as
    // the first test shows. Bed contours are switched off so no contour lines appear unless a test
    // turns them back on.
    MeshDrawPassTest() {
        for (double y : {0.0, 500.0, 1000.0})
            for (double x : {0.0, 500.0, 1000.0}) node(bed, x, y, 0);
        bed.commitNewNodes();
        bed.triangulate();
        scene.bed = &bed;
        scene.options.bedContours = false;
    }

    // newNode takes only x and y, so z is set through setPosition. Status defaults to kFloating,
    // which the first test draws as the small circle.
    Node* node(Tin& tin, double x, double y, double z, int status = kFloating) {
        Node* n = tin.newNode(x, y);
        n->setPosition(x, y, z);
        n->status = status;
        return n;
    }
    // A small mesh triangle of its own whose three corners carry `z`.
    void flatTriangle(double x, double y, double z) {
        Node* a = node(mesh, x, y, z);
        Node* b = node(mesh, x + 40, y, z);
        Node* c = node(mesh, x, y + 40, z);
        mesh.triangles.append(new Triangle(mesh.triangles.count() + 1, a, b, c));
    }
    // Segment numbers follow the list's count, so the first is 1. The code picks the flow type,
    // which the first test pins as 0 no flow, 1 inflow in green and 3 outflow.
    void boundarySegment(Tin& tin, Node* a, Node* b, int code) {
        tin.boundarySegments.append(
            new RivBound(tin.boundarySegments.count() + 1, a, b, code, 0.0));
    }
    // Mesh nodes on a 5 by 5 grid, triangulated with sides.
    void gridMesh() {
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 5; ++i) node(mesh, 150.0 * i, 150.0 * j, 0);
        mesh.commitNewNodes();
        mesh.triangulate();
        mesh.buildSides();
        scene.mesh = &mesh;
    }

    // Draws onto the whole canvas as a Window target, the only target in these tests that gets a
    // clip.
    PassResult draw() {
        canvas.calls.clear();
        return drawMeshScene(canvas, PassSurface::wholeCanvas(canvas, DrawTarget::Window), mapping,
                             scene);
    }
    // The window pass draws in logical units, so a node's expected canvas point is just its
    // logical point.
    CanvasPoint at(const Node* n) const {
        const LogicalPoint p = mapping.transform.worldToLogical(n->x, n->y);
        return {p.x, p.y};
    }
    // Square bounding box of radius r, the form an Ellipse call records.
    static CanvasRect circle(CanvasPoint p, int r) { return {p.x - r, p.y - r, p.x + r, p.y + r}; }

    std::vector<Call> linesIn(Rgb colour) const {
        std::vector<Call> out;
        for (const Call& c : canvas.callsOf(Kind::Line))
            if (c.pen.colour == colour) out.push_back(c);
        return out;
    }
    // Returns -1 when no call matches. The order test asserts only that the first index is
    // non-negative and then chains strict less-than, so a later layer missing with -1 breaks the
    // chain.
    std::ptrdiff_t firstIndex(Kind kind, Rgb colour) const {
        const auto found =
            std::find_if(canvas.calls.begin(), canvas.calls.end(),
                         [&](const Call& c) { return c.kind == kind && c.pen.colour == colour; });
        return found == canvas.calls.end() ? -1 : found - canvas.calls.begin();
    }

    Shallow shallow;
    Tin bed{shallow};
    Tin mesh{shallow};
    Tin boundary{shallow};
    MeshScene scene;
    // The world box reaches 10 units past the 0 to 1000 data on each side, so every node lies
    // inside the plot.
    ViewMapping mapping{WorldBox{-10, -10, 1010, 1010}, true, {}};
    RecordingCanvas canvas;
};

TEST_F(MeshDrawPassTest, NodeRadiiAndPensFollowStatusAndBackground) {
    Node* fixed = node(mesh, 300, 300, 0, kFixed);
    Node* floating = node(mesh, 600, 600, 0);
    mesh.commitNewNodes();
    // Created after the commit, so this node stays pending and takes the pending colour, third in
    // circle order after the committed ones.
    Node* pending = node(mesh, 500, 200, 0);
    scene.mesh = &mesh;
    Node* b0 = node(boundary, 100, 100, 0);
    Node* b1 = node(boundary, 900, 100, 0);
    Node* b2 = node(boundary, 900, 900, 0);
    Node* b3 = node(boundary, 100, 900, 0);
    boundary.commitNewNodes();
    boundarySegment(boundary, b0, b1, 0);
    boundarySegment(boundary, b1, b2, 1);
    boundarySegment(boundary, b2, b3, 3);
    scene.boundary = &boundary;

    struct Case {
        bool blackBackground;
        bool greyBoundary;
        Rgb node, pending, noFlow, outflow;
    };
    // A white background keeps the plain colours. A black background lightens the nodes and the
    // outflow line, and with greyBoundary it turns no-flow edges grey; inflow stays green in both
    // cases.
    const Case cases[] = {{false, false, kBlack, kBlue, kRed, kBlue},
                          {true, true, kLightGrey, kLightCyan, kGrey, kLightCyan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blackBackground ? "black background" : "white background");
        scene.options.blackBackground = c.blackBackground;
        scene.options.greyBoundary = c.greyBoundary;
        const PassResult result = draw();
        ASSERT_TRUE(result.drawn);

        // Only the black background paints a fill, and that fill covers exactly the plot the pass
        // reports.
        const auto fills = canvas.callsOf(Kind::FillRectangle);
        if (c.blackBackground) {
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].rect, result.plot);
            EXPECT_EQ(fills[0].colour, kBlack);
        } else {
            EXPECT_TRUE(fills.empty());
        }

        const auto circles = canvas.callsOf(Kind::Ellipse);
        ASSERT_EQ(circles.size(), 3u);
        // Fixed nodes get radius 35 and floating or pending nodes 12, in logical units.
        EXPECT_EQ(circles[0].rect, circle(at(fixed), 35));
        EXPECT_EQ(circles[1].rect, circle(at(floating), 12));
        EXPECT_EQ(circles[2].rect, circle(at(pending), 12));
        EXPECT_EQ(circles[0].pen.colour, c.node);
        EXPECT_EQ(circles[1].pen.colour, c.node);
        EXPECT_EQ(circles[2].pen.colour, c.pending);

        const auto noFlow = linesIn(c.noFlow);
        const auto inflow = linesIn(kGreen);
        const auto outflow = linesIn(c.outflow);
        ASSERT_EQ(noFlow.size(), 1u);
        ASSERT_EQ(inflow.size(), 1u);
        ASSERT_EQ(outflow.size(), 1u);
        EXPECT_EQ(noFlow[0].points, (std::vector<CanvasPoint>{at(b0), at(b1)}));
        EXPECT_EQ(inflow[0].points, (std::vector<CanvasPoint>{at(b1), at(b2)}));
        EXPECT_EQ(outflow[0].points, (std::vector<CanvasPoint>{at(b2), at(b3)}));
    }
}

// Triangles sit at x 100 + 200·|d|, which gives 140, 150, 350 and 540. Against threshold 0.5 only
// -1.25 and 2.2 count, giving the two yellow fills. The full range colours -1.25 like 1.25, so
// differences are taken by size. Mesh edges and node circles are off, so every polygon is a
// difference fill.
TEST_F(MeshDrawPassTest, ElevationDifferenceTrianglesAboveThresholdOrOverTheirFullRange) {
    // Against the flat bed each triangle's difference is its own z.
    for (const double d : {0.2, 0.25, -1.25, 2.2}) flatTriangle(100 + 200 * std::abs(d), 300, d);
    mesh.commitNewNodes();
    scene.mesh = &mesh;
    scene.triangulated = true;
    scene.options.mesh = false;
    scene.options.meshNodes = false;
    scene.options.largeDifferences = true;
    scene.options.colourLegend = true;
    scene.elevationThreshold = 0.5;

    const Palette& rainbow = meshBedPalette();
    struct Case {
        Options::DifferenceDisplay display;
        std::vector<Rgb> fills;
    };
    const Case cases[] = {
        {Options::DifferenceDisplay::AboveThreshold, {{255, 255, 0}, {255, 255, 0}}},
        // Range 0.2 to 2.2, step 0.1: 0.2 and 0.25 colour 1, 1.25 colour 11, 2.2 colour 20.
        {Options::DifferenceDisplay::FullRange, {rainbow[1], rainbow[1], rainbow[11], rainbow[20]}},
    };
    for (const Case& c : cases) {
        const bool fullRange = c.display == Options::DifferenceDisplay::FullRange;
        SCOPED_TRACE(fullRange ? "full range" : "above threshold");
        scene.options.differenceDisplay = c.display;
        draw();
        std::vector<Rgb> filled;
        // Each difference fill has a grey outline and an opaque brush, and fills arrive in
        // triangle order.
        for (const Call& p : canvas.callsOf(Kind::Polygon)) {
            EXPECT_EQ(p.pen.colour, kGrey);
            EXPECT_EQ(p.brush.alpha, 255);
            filled.push_back(p.brush.colour);
        }
        EXPECT_EQ(filled, c.fills);

        // Only the full range has a legend, over the differences.
        const auto texts = canvas.texts();
        // The legend title appears only for the full range; its end labels carry two decimals,
        // 0.20 and 2.20.
        const bool legend = std::find(texts.begin(), texts.end(), "Bed Elevation") != texts.end();
        EXPECT_EQ(legend, fullRange);
        if (fullRange) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), "0.20"), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), "2.20"), texts.end());
        }
    }
}

// Before triangulation the difference and bad-triangle layers draw nothing even though both are
// on. Only the 25 node circles and the dark-blue breaklines appear.
TEST_F(MeshDrawPassTest, NewMeshBeforeTriangulationShowsNodesAndBreaklinesOnly) {
    gridMesh();
    auto* first = static_cast<Node*>(mesh.nodes.head());
    auto* second = static_cast<Node*>(first->next);
    mesh.breaklines.append(new Segment(1, first, second));
    // One clicked since: pending until the next triangulation, and drawn as it is clicked.
    auto* third = static_cast<Node*>(second->next);
    mesh.newBreaklines.append(new Segment(2, second, third));
    scene.options.largeDifferences = true;
    scene.options.badTriangles = true;
    scene.badTriangleThreshold = 1.0;  // every triangle would count as bad

    draw();
    EXPECT_TRUE(canvas.callsOf(Kind::Polygon).empty());
    EXPECT_TRUE(linesIn(kGrey).empty());
    EXPECT_EQ(canvas.callsOf(Kind::Ellipse).size(), 25u);
    // Committed and newly clicked breaklines share the dark-blue pen; the test checks that the
    // committed one is dashed.
    const auto breaklines = linesIn(kDarkBlue);
    ASSERT_EQ(breaklines.size(), 2u);
    EXPECT_EQ(breaklines[0].pen.style, PenStyle::Dashed);
    EXPECT_EQ(breaklines[0].points, (std::vector<CanvasPoint>{at(first), at(second)}));
    EXPECT_EQ(breaklines[1].points, (std::vector<CanvasPoint>{at(second), at(third)}));

    // Setting the flag alone, with no change to the Tin, brings back the grey edges and the
    // polygons.
    scene.triangulated = true;
    draw();
    EXPECT_FALSE(linesIn(kGrey).empty());
    EXPECT_FALSE(canvas.callsOf(Kind::Polygon).empty());
}

// Checks draw order by first call index: contours, then grey mesh edges, red-outlined bad
// triangles (every triangle, at threshold 1.0), black node circles, the green boundary, and last
// the black frame polyline.
TEST_F(MeshDrawPassTest, LayersFollowTheirOrder) {
    gridMesh();
    scene.triangulated = true;
    scene.boundaryNodesGenerated = true;
    scene.badTriangleThreshold = 1.0;
    scene.options.badTriangles = true;
    scene.options.nodeNumbers = true;
    scene.options.bedContours = true;

    // The contour set gets one hand-made segment from (50, 50) to (950, 60) rather than contours
    // from the empty Tin.
    Tin empty{shallow};
    ContourSet contours(empty, 1.0, 1);
    auto* c0 = new Node(1, 50, 50, 0);
    auto* c1 = new Node(1, 950, 60, 0);
    contours.contourNodes.append(c0);
    contours.contourNodes.append(c1);
    contours.contourSegments.append(new Segment(1, c0, c1));
    scene.bedContours = &contours;

    // Once the mesh has its boundary nodes its own boundary is drawn, not the drawn one.
    auto* m0 = static_cast<Node*>(mesh.nodes.head());
    auto* m1 = static_cast<Node*>(m0->next);
    // The mesh's own segment is code 1, inflow green, and the drawn boundary's segment is code 3,
    // outflow blue. The absence of any blue line therefore shows that the drawn boundary is
    // skipped.
    boundarySegment(mesh, m0, m1, 1);
    Node* b0 = node(boundary, 100, 100, 0);
    Node* b1 = node(boundary, 900, 100, 0);
    boundary.commitNewNodes();
    boundarySegment(boundary, b0, b1, 3);
    scene.boundary = &boundary;

    draw();
    const auto contourLine = firstIndex(Kind::Line, kLightGrey);
    const auto edge = firstIndex(Kind::Line, kGrey);
    const auto bad = firstIndex(Kind::Polygon, kRed);
    const auto nodeCircle = firstIndex(Kind::Ellipse, kBlack);
    const auto boundaryLine = firstIndex(Kind::Line, kGreen);
    const auto frame = firstIndex(Kind::Polyline, kBlack);
    ASSERT_GE(contourLine, 0);
    EXPECT_LT(contourLine, edge);
    EXPECT_LT(edge, bad);
    EXPECT_LT(bad, nodeCircle);
    EXPECT_LT(nodeCircle, boundaryLine);
    EXPECT_LT(boundaryLine, frame);
    EXPECT_TRUE(linesIn(kBlue).empty());
    // The first pixel drawn is green, and bad triangles have a hollow brush, so they are outlined
    // only.
    EXPECT_EQ(canvas.callsOf(Kind::Pixel).at(0).colour, kGreen);
    EXPECT_TRUE(canvas.callsOf(Kind::Polygon).at(0).brush.hollow);

    // Node numbers: "%d" in Arial 180 at two twips right of and above the node.
    const auto texts = canvas.callsOf(Kind::Text);
    // One label per grid node, 25 in all.
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts[0].text, std::to_string(m0->number));
    EXPECT_EQ(texts[0].font, (Font{"Arial", 180}));
    EXPECT_EQ(texts[0].points[0], (CanvasPoint{at(m0).x + 2, at(m0).y + 2}));

    // The window's layers are clipped to the plot; the frame and labels are not.
    const auto clip = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                                   [](const Call& c) { return c.kind == Kind::Clip; });
    const auto unclip = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                                     [](const Call& c) { return c.kind == Kind::ClearClip; });
    ASSERT_NE(clip, canvas.calls.end());
    ASSERT_NE(unclip, canvas.calls.end());
    // The clip is set before the first contour line and cleared after the boundary but before the
    // frame.
    EXPECT_LT(clip - canvas.calls.begin(), contourLine);
    EXPECT_LT(boundaryLine, unclip - canvas.calls.begin());
    EXPECT_LT(unclip - canvas.calls.begin(), frame);
}

TEST_F(MeshDrawPassTest, ExportImageDrawsInPixelsOnWhiteWithoutClip) {
    Node* fixed = node(mesh, 300, 300, 0, kFixed);
    mesh.commitNewNodes();
    scene.mesh = &mesh;
    // The export target fills the whole 800 by 600 canvas first, sets no clip and records every
    // call in pixel mapping.
    PassSurface surface = PassSurface::wholeCanvas(canvas, DrawTarget::ExportImage);
    // forImage(800, 400) gives an enlargement of 800 / 400 = 2.
    surface.scaling = ExportScaling::forImage(800, 400);  // enlargement 2
    const PassResult result = drawMeshScene(canvas, surface, mapping, scene);
    ASSERT_TRUE(result.drawn);

    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls[0].kind, Kind::FillRectangle);
    EXPECT_EQ(canvas.calls[0].rect, (CanvasRect{0, 0, 800, 600}));
    EXPECT_TRUE(canvas.callsOf(Kind::Clip).empty());
    for (const Call& c : canvas.calls) EXPECT_EQ(c.mapping, Canvas::Mapping::Pixels);

    // 35 twips are 2 1/3 screen pixels, 4 at twice the size; pens 2 pixels wide.
    const auto circles = canvas.callsOf(Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    const CanvasRect& r = circles[0].rect;
    // A radius of 35 twips is 35 / 15 = 2 1/3 screen pixels, and twice that is 4 2/3, drawn as 4,
    // so the box is 8 wide.
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(circles[0].pen.width, 2);
    const LogicalPoint p = mapping.transform.worldToLogical(fixed->x, fixed->y);
    // Centres fall within a pixel of logical x / 15 and -y / 15, with the y sign flipped.
    EXPECT_NEAR((r.left + r.right) / 2.0, p.x / 15.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, -p.y / 15.0, 1.0);
}

TEST_F(MeshDrawPassTest, IceThicknessMapShadesTheIceTinInItsPaletteUnderItsLegend) {
    scene.options.colourMap = Options::ColourMap::IceThickness;
    scene.options.colourLegend = true;
    scene.options.opacity = 100;
    draw();
    EXPECT_TRUE(canvas.callsOf(Kind::Polygon).empty());  // no ice Tin: nothing to shade

    Tin ice{shallow};
    for (double y : {100.0, 900.0})
        for (double x : {100.0, 900.0}) node(ice, x, y, x / 100);
    // Thickness z is x / 100, so the four corners hold 1 and 9 and the automatic legend spans 1 to
    // 9.
    ice.commitNewNodes();
    ice.triangulate();
    scene.ice = &ice;
    draw();
    const auto fills = canvas.callsOf(Kind::Polygon);
    ASSERT_FALSE(fills.empty());
    const Palette& pale = icePalette();
    // Each fill uses the opacity as its brush alpha, has no outline and takes a colour from
    // palette entries 1 to 20; entry 0 is never expected.
    for (const Call& c : fills) {
        EXPECT_EQ(c.brush.alpha, 100);
        EXPECT_EQ(c.pen.style, PenStyle::None);
        EXPECT_NE(std::find(pale.begin() + 1, pale.begin() + 21, c.brush.colour),
                  pale.begin() + 21);
    }
    // Automatic over the ice Tin's thickness, 1 to 9.
    const auto texts = canvas.texts();
    // The title comes first, then the labels run from the top value 9.00 at index 1 down to 1.00
    // at index 11.
    EXPECT_EQ(texts.at(0), "Ice Thickness");
    EXPECT_EQ(texts.at(1), "9.00");
    EXPECT_EQ(texts.at(11), "1.00");
}

// Without a bed the pass reports not drawn and records no call at all, not even a background fill.
TEST_F(MeshDrawPassTest, NoBedDrawsNothing) {
    scene.bed = nullptr;
    const PassResult result = draw();
    EXPECT_FALSE(result.drawn);
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace vorn
