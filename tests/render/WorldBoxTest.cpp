/*
 * Tests WorldBox geometry. scaleToFit either widens a data extent by a border fraction or falls
 * back to a default box when there is nothing to fit. isInsideBox counts only strict interior
 * points. The remaining tests cover zooming about the centre or onto a point, centring, and
 * panning by a quarter. Zoom factors that would break the box, and zooming in too deep, are
 * refused so that the box keeps a usable size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/WorldBox.h"

namespace {

using namespace vorn;

constexpr double kInf = std::numeric_limits<double>::infinity();
// This is the box that scaleToFit is expected to return when the data gives nothing to fit.
const WorldBox kDefault{1000, 1000, 3000, 3000};

TEST(WorldBox, ScaleToFitWidensTheExtentOrFallsBackToTheDefault) {
    struct Case {
        const char* what;
        long nodes;
        double x0, y0, x1, y1, border;
        WorldBox expected;
    };
    // Each side gets a border of the given fraction of its own axis's length: 5 % of 100 is 5 in
    // x, and 5 % of 10 is 0.5 in y. An axis with no length keeps its bounds, so 10..30 becomes
    // 9..31 while y stays at 5.
    const Case cases[] = {
        {"editors, 5 %", 4, 0, 0, 100, 10, WorldBox::kEditorBorder, {-5, -0.5, 105, 10.5}},
        {"mesh generator, 1 %",
         4,
         0,
         0,
         100,
         10,
         WorldBox::kMeshGeneratorBorder,
         {-1, -0.1, 101, 10.1}},
        {"data on one line", 2, 10, 5, 30, 5, 0.05, {9, 5, 31, 5}},
        {"no nodes", 0, 0, 0, 100, 10, 0.05, kDefault},
        {"one node", 1, 7, 7, 7, 7, 0.05, kDefault},
        {"coincident nodes", 3, 7, 7, 7, 7, 0.05, kDefault},
        {"nothing placeable", 3, kInf, kInf, -kInf, -kInf, 0.05, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldBox b = WorldBox::scaleToFit(c.nodes, c.x0, c.y0, c.x1, c.y1, c.border);
        EXPECT_DOUBLE_EQ(b.xmin, c.expected.xmin);
        EXPECT_DOUBLE_EQ(b.ymin, c.expected.ymin);
        EXPECT_DOUBLE_EQ(b.xmax, c.expected.xmax);
        EXPECT_DOUBLE_EQ(b.ymax, c.expected.ymax);
        // The overload that takes an extent must agree with the one that takes four coordinates.
        EXPECT_EQ(WorldBox::scaleToFit(c.nodes, {c.x0, c.y0, c.x1, c.y1}, c.border), b);
    }
}

TEST(WorldBox, PointsOnTheBoundaryAreOutside) {
    const WorldBox b{0, 0, 100, 50};
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {50, 25, true},  {0.001, 49.999, true}, {0, 25, false},   {100, 25, false}, {50, 0, false},
        {50, 50, false}, {0, 0, false},         {100, 50, false}, {-1, 25, false},  {50, 51, false},
    };
    // Points on the edges and corners count as outside, while points 0.001 inside count as inside.
    for (const Case& c : cases) EXPECT_EQ(b.isInsideBox(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(WorldBox, ZoomOutTwiceQuadruplesTheSizeAboutTheSameCentre) {
    WorldBox b{100, 200, 140, 230};
    // A 40 by 30 box centred on (120, 215) grows to 160 by 120, and two halvings later it is
    // exactly the original again.
    b.zoomAboutCentre(2.0);
    b.zoomAboutCentre(2.0);
    EXPECT_DOUBLE_EQ(b.width(), 160);
    EXPECT_DOUBLE_EQ(b.height(), 120);
    EXPECT_DOUBLE_EQ(b.centreX(), 120);
    EXPECT_DOUBLE_EQ(b.centreY(), 215);

    b.zoomAboutCentre(0.5);
    b.zoomAboutCentre(0.5);
    EXPECT_DOUBLE_EQ(b.xmin, 100);
    EXPECT_DOUBLE_EQ(b.ymin, 200);
    EXPECT_DOUBLE_EQ(b.xmax, 140);
    EXPECT_DOUBLE_EQ(b.ymax, 230);
}

TEST(WorldBox, ZoomInOnAPointNearTheEdgeCentresOnItAndHalvesTheSize) {
    WorldBox b{0, 0, 100, 40};
    // The box centres on the point even near the edge, so it may reach past the old bounds. Its
    // size is halved from 100 by 40 to 50 by 20.
    b.zoomInOnPoint(99, 1);
    EXPECT_DOUBLE_EQ(b.centreX(), 99);
    EXPECT_DOUBLE_EQ(b.centreY(), 1);
    EXPECT_DOUBLE_EQ(b.width(), 50);
    EXPECT_DOUBLE_EQ(b.height(), 20);
}

TEST(WorldBox, CentreOnKeepsTheSize) {
    WorldBox b{10, 20, 50, 40};
    b.centreOn(-100, 1e6);
    EXPECT_EQ(b, (WorldBox{-120, 1e6 - 10, -80, 1e6 + 10}));
}

// A quarter of 100 is 25 in x, and a quarter of 40 is 10 in y. Panning in opposite directions
// returns the box exactly.
TEST(WorldBox, PanMovesAQuarterOfTheVisibleWidthOrHeight) {
    struct Case {
        PanDirection direction;
        WorldBox expected;
    };
    const Case cases[] = {
        {PanDirection::Left, {-25, 0, 75, 40}},
        {PanDirection::Right, {25, 0, 125, 40}},
        {PanDirection::Up, {0, 10, 100, 50}},
        {PanDirection::Down, {0, -10, 100, 30}},
    };
    for (const Case& c : cases) {
        WorldBox b{0, 0, 100, 40};
        b.pan(c.direction);
        EXPECT_EQ(b, c.expected) << static_cast<int>(c.direction);
    }

    WorldBox b{0, 0, 100, 40};
    b.pan(PanDirection::Left);
    b.pan(PanDirection::Right);
    b.pan(PanDirection::Up);
    b.pan(PanDirection::Down);
    EXPECT_EQ(b, (WorldBox{0, 0, 100, 40}));
}

TEST(WorldBox, ZoomFactorsThatWouldBreakTheBoxAreIgnored) {
    const WorldBox start{10, 20, 50, 40};
    // A factor of 1e308 would make the width overflow to infinity. Each of these factors leaves
    // the box unchanged.
    for (double factor : {0.0, -1.0, -2.0, std::nan(""), kInf, 1e308}) {
        WorldBox b = start;
        b.zoomAboutCentre(factor);
        EXPECT_EQ(b, start) << factor;
    }
}

// Zooming in without end at survey coordinates must not shrink the box to a
// point, from which zooming out could never recover.
TEST(WorldBox, DeepZoomInStopsBeforeTheBoxCollapses) {
    WorldBox b{500000, 5200000, 501000, 5200500};
    // Two thousand halvings would take 1000 m far below what doubles near 5e5 can resolve.
    // minimumExtent is the floor the box stops at, and the target point stays strictly inside.
    for (int i = 0; i < 2000; ++i) b.zoomInOnPoint(500123.4, 5200321.1);
    EXPECT_GE(b.width(), b.minimumExtent());
    EXPECT_GE(b.height(), b.minimumExtent());
    EXPECT_TRUE(b.isInsideBox(500123.4, 5200321.1));

    const double deepest = b.width();
    // Three doublings from the deepest width give eight times that width.
    for (int i = 0; i < 3; ++i) b.zoomAboutCentre(2.0);
    EXPECT_NEAR(b.width(), 8 * deepest, 1e-6 * deepest);
}

TEST(WorldBox, ZoomKeepsAnAxisWithoutExtentAsItIs) {
    WorldBox b{0, 5, 100, 5};  // data on one horizontal line
    // Only the x extent is halved, about 50, giving 25..75, while the zero-height axis stays at 5.
    b.zoomAboutCentre(0.5);
    EXPECT_EQ(b, (WorldBox{25, 5, 75, 5}));
}

}  // namespace
