#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "render/ViewTransform.h"

namespace {

using namespace vorn;

using Extent = std::array<double, 4>;

TEST(ViewTransform, WorldToLogicalTruncatesTowardZeroAfterAddingAHalf) {
    struct Case {
        double world;
        int logical;
    };
    // Origin 0 and scale 1, so the world value is the logical value before
    // rounding. Below -0.5 the rule rounds up by one more than to nearest, so
    // even a whole negative position moves one unit toward zero.
    const Case cases[] = {
        {-1.0, 0},  {-2.0, -1}, {-720.0, -719}, {2.4, 2},    {2.5, 3},    {2.7, 3},
        {0.0, 0},   {-0.4, 0},  {-0.5, 0},      {-0.6, 0},   {-1.4, 0},   {-1.5, -1},
        {-1.6, -1}, {-2.5, -2}, {-2.7, -2},     {-3.49, -2}, {-3.51, -3},
    };
    const ViewTransform t{0, 0, 1};
    for (const Case& c : cases) {
        EXPECT_EQ(t.worldToLogical(c.world, 0).x, c.logical) << c.world;
        EXPECT_EQ(t.worldToLogical(0, c.world).y, c.logical) << c.world;
    }

    // Origin and scale act before the rounding: (999 - 1000) / 0.5 + 0.5 = -1.5.
    const ViewTransform shifted{1000, 2000, 0.5};
    EXPECT_EQ(shifted.worldToLogical(999, 2001.35), (LogicalPoint{-1, 3}));
}

// Back and forth returns the logical point, except that a negative whole
// position comes back one unit toward zero (see the rounding above).
TEST(ViewTransform, LogicalToWorldInvertsTheMappingUpToTheRounding) {
    const ViewTransform t{500000.25, 5200000.5, 0.0125};
    EXPECT_EQ(t.logicalToWorld(0, 0), (WorldPoint{500000.25, 5200000.5}));
    EXPECT_DOUBLE_EQ(t.logicalToWorld(800, -1600).x, 500010.25);
    EXPECT_DOUBLE_EQ(t.logicalToWorld(800, -1600).y, 5199980.5);
    for (const LogicalPoint p : {LogicalPoint{0, 0}, LogicalPoint{1, -1}, LogicalPoint{-7, 3},
                                 LogicalPoint{14399, -10799}, LogicalPoint{-20000, 20000}}) {
        const WorldPoint w = t.logicalToWorld(p);
        const LogicalPoint expected{p.x < 0 ? p.x + 1 : p.x, p.y < 0 ? p.y + 1 : p.y};
        EXPECT_EQ(t.worldToLogical(w.x, w.y), expected) << p.x << ", " << p.y;
    }
}

TEST(ViewTransform, FarOffPointsSaturate) {
    const ViewTransform t{0, 0, 1e-6};
    EXPECT_EQ(t.worldToLogical(1e300, -1e300),
              (LogicalPoint{ViewTransform::kLogicalLimit, -ViewTransform::kLogicalLimit}));
    EXPECT_EQ(t.worldToLogical(1e4, -1e4),
              (LogicalPoint{ViewTransform::kLogicalLimit, -ViewTransform::kLogicalLimit}));
    EXPECT_EQ(t.worldToLogical(std::nan(""), 1).x, 0);
}

TEST(Margins, AnnotationAdjustsTheBaseMargin) {
    struct Case {
        int base;
        bool axes, legend;
        int legendWidth;
        Margins expected;  // left, right, top, bottom
    };
    const Case cases[] = {
        {360, true, true, 1440, {2160, 1080, 720, 720}},
        {360, true, false, 1440, {540, 1080, 180, 720}},
        {360, false, true, 1440, {1800, 180, 720, 180}},
        {360, false, false, 1440, {180, 180, 180, 180}},
        {1080, true, true, 1440, {2880, 1800, 1440, 1440}},
        {360, false, true, 2 * 1440, {3240, 180, 720, 180}},  // export image enlarged twice
    };
    for (const Case& c : cases)
        EXPECT_EQ(Margins::forAnnotation(c.base, c.axes, c.legend, c.legendWidth), c.expected)
            << c.base << " " << c.axes << " " << c.legend << " " << c.legendWidth;
    EXPECT_EQ(Margins::forAnnotation(Margins::kScreenBase, true, true),
              (Margins{2160, 1080, 720, 720}));
}

// A 5-inch square window with axes and legend: 3960 by 5760 twips inside the margins.
constexpr int kSquare = 7200;
const Margins kMargins{2160, 1080, 720, 720};
constexpr double kAvailableWidth = 3960, kAvailableHeight = 5760;

// A TIN of 100 m by 10 m, scaled to fit in an editor (5 % border) and then
// drawn: the draw tightens to the 1 % border and widens the height about the centre.
TEST(ViewTransform, FitsALongTinIntoASquareWindow) {
    const Extent tin{0, 0, 100, 10};
    WorldBox box = WorldBox::scaleToFit(50, tin, WorldBox::kEditorBorder);
    ViewTransform t;
    ASSERT_TRUE(t.fitToWindow(box, kSquare, kSquare, kMargins, true, tin));

    const double scale = 102.0 / kAvailableWidth;
    EXPECT_DOUBLE_EQ(t.scale, scale);
    EXPECT_DOUBLE_EQ(box.xmin, -1);
    EXPECT_DOUBLE_EQ(box.xmax, 101);
    EXPECT_DOUBLE_EQ(box.centreY(), 5);
    EXPECT_DOUBLE_EQ(box.height(), kAvailableHeight * scale);
    EXPECT_DOUBLE_EQ(box.width() / box.height(), kAvailableWidth / kAvailableHeight);
    EXPECT_DOUBLE_EQ(t.xOrigin, -1 - 2160 * scale);
    EXPECT_DOUBLE_EQ(t.yOrigin, box.ymax + 720 * scale);

    // The box's corners land on the margins: the upper-left one on (left, -top)
    // before rounding. y is up, so the client area lies below 0 and its whole
    // positions round one unit toward zero.
    EXPECT_DOUBLE_EQ((box.xmin - t.xOrigin) / t.scale, 2160);
    EXPECT_DOUBLE_EQ((box.ymax - t.yOrigin) / t.scale, -720);
    EXPECT_EQ(t.worldToLogical(box.xmin, box.ymax), (LogicalPoint{2160, -719}));
    EXPECT_EQ(t.worldToLogical(box.xmax, box.ymin),
              (LogicalPoint{kSquare - 1080, -(kSquare - 720) + 1}));
    EXPECT_EQ(t.worldToLogical(50, 5), (LogicalPoint{2160 + 1980, -720 - 2880 + 1}));

    // The widened box is stored, so drawing again changes nothing.
    const WorldBox drawn = box;
    const ViewTransform first = t;
    ASSERT_TRUE(t.fitToWindow(box, kSquare, kSquare, kMargins, true, tin));
    EXPECT_DOUBLE_EQ(box.ymin, drawn.ymin);
    EXPECT_DOUBLE_EQ(box.ymax, drawn.ymax);
    EXPECT_DOUBLE_EQ(t.scale, first.scale);
    EXPECT_DOUBLE_EQ(t.yOrigin, first.yOrigin);
}

TEST(ViewTransform, TheSignOfTheLogicalSizeDoesNotMatter) {
    const Extent tin{0, 0, 100, 10};
    WorldBox up = WorldBox::scaleToFit(50, tin, 0.05), down = up;
    ViewTransform a, b;
    ASSERT_TRUE(a.fitToWindow(up, kSquare, -kSquare, kMargins, true, tin));
    ASSERT_TRUE(b.fitToWindow(down, kSquare, kSquare, kMargins, true, tin));
    EXPECT_EQ(a, b);
    EXPECT_EQ(up, down);
}

// With the fit flag the box follows the data whenever the window changes;
// without it the box only ever grows to the window's aspect ratio.
TEST(ViewTransform, ResizingRefitsToTheDataOnlyWhileFitting) {
    const Extent tin{0, 0, 100, 10};
    const Margins m{180, 180, 180, 180};
    WorldBox box = WorldBox::scaleToFit(50, tin, WorldBox::kEditorBorder);
    ViewTransform t;
    ASSERT_TRUE(t.fitToWindow(box, 2000, 2000, m, true, tin));    // square: tall box
    ASSERT_TRUE(t.fitToWindow(box, 100360, 1360, m, true, tin));  // very wide: tight in y
    EXPECT_DOUBLE_EQ(box.ymin, -0.1);
    EXPECT_DOUBLE_EQ(box.ymax, 10.1);
    EXPECT_DOUBLE_EQ(box.centreX(), 50);
    EXPECT_DOUBLE_EQ(t.scale, 10.2 / 1000);

    WorldBox zoomed = WorldBox::scaleToFit(50, tin, WorldBox::kEditorBorder);
    ASSERT_TRUE(t.fitToWindow(zoomed, 2000, 2000, m, true, tin));
    zoomed.zoomAboutCentre(2.0);
    const WorldBox before = zoomed;
    ASSERT_TRUE(t.fitToWindow(zoomed, 100360, 1360, m, false, tin));
    EXPECT_DOUBLE_EQ(zoomed.ymin, before.ymin);
    EXPECT_DOUBLE_EQ(zoomed.ymax, before.ymax);
    EXPECT_LT(zoomed.xmin, before.xmin);
    EXPECT_GT(zoomed.xmax, before.xmax);
    EXPECT_DOUBLE_EQ(zoomed.centreX(), before.centreX());
}

TEST(ViewTransform, DataOnOneLineFitsByItsLength) {
    const Extent line{0, 5, 100, 5};
    WorldBox box = WorldBox::scaleToFit(2, line, WorldBox::kMeshGeneratorBorder);
    ViewTransform t;
    ASSERT_TRUE(t.fitToWindow(box, kSquare, kSquare, kMargins, true, line));
    EXPECT_DOUBLE_EQ(t.scale, 102.0 / kAvailableWidth);
    EXPECT_DOUBLE_EQ(box.centreY(), 5);
    EXPECT_DOUBLE_EQ(box.height(), kAvailableHeight * t.scale);
}

// Data that no longer overlaps the box, or a single node, would shrink the
// box to nothing or turn it inside out; the box stays as it is instead.
TEST(ViewTransform, AFitThatWouldEmptyTheBoxKeepsIt) {
    const WorldBox start{0, 0, 100, 100};
    for (const Extent& data :
         {Extent{500, 500, 600, 600}, Extent{20, 500, 80, 600}, Extent{50, 50, 50, 50}}) {
        WorldBox box = start;
        ViewTransform t;
        ASSERT_TRUE(t.fitToWindow(box, 2000, 2000, Margins{0, 0, 0, 0}, true, data));
        EXPECT_EQ(box, start);
        EXPECT_DOUBLE_EQ(t.scale, 0.05);
    }
}

TEST(ViewTransform, AWindowWithoutRoomOrABoxWithoutSizeIsNotMapped) {
    struct Case {
        const char* what;
        int width, height;
        WorldBox box;
    };
    const WorldBox ok{0, 0, 100, 10};
    const Case cases[] = {
        {"narrower than the margins", 3000, kSquare, ok},
        {"exactly the margins wide", 3240, kSquare, ok},
        {"exactly the margins high", kSquare, 1440, ok},
        {"lower than the margins", kSquare, -1000, ok},
        {"no window", 0, 0, ok},
        {"narrower, y up", -3000, -kSquare, ok},
        {"a point", kSquare, kSquare, {5, 5, 5, 5}},
        {"smaller than its coordinates resolve",
         kSquare,
         kSquare,
         {1e6, 1e6, 1e6 + 1e-4, 1e6 + 1e-4}},
        {"inverted", kSquare, kSquare, {100, 0, 0, 10}},
        {"not finite", kSquare, kSquare, {0, 0, INFINITY, 10}},
        {"not a number", kSquare, kSquare, {0, 0, NAN, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldBox box = c.box;
        ViewTransform t{1, 2, 3};
        EXPECT_FALSE(t.fitToWindow(box, c.width, c.height, kMargins, false, std::nullopt));
        EXPECT_EQ(t, (ViewTransform{1, 2, 3}));
        if (!std::isnan(c.box.xmax)) {
            EXPECT_EQ(box, c.box);
        }
    }
}

TEST(ViewTransform, ARectangleBecomesTheWorldBoxInAnyDragDirection) {
    const ViewTransform t{1000, 2500, 0.1};
    const WorldBox expected{1100, 2100, 1300, 2400};  // logical (1000, -4000) to (3000, -1000)
    const LogicalPoint corners[][2] = {
        {{1000, -4000}, {3000, -1000}},
        {{3000, -1000}, {1000, -4000}},
        {{1000, -1000}, {3000, -4000}},
        {{3000, -4000}, {1000, -1000}},
    };
    for (const auto& c : corners) {
        const std::optional<WorldBox> box = t.rectangleToWorld(c[0], c[1]);
        ASSERT_TRUE(box.has_value());
        EXPECT_DOUBLE_EQ(box->xmin, expected.xmin);
        EXPECT_DOUBLE_EQ(box->ymin, expected.ymin);
        EXPECT_DOUBLE_EQ(box->xmax, expected.xmax);
        EXPECT_DOUBLE_EQ(box->ymax, expected.ymax);
    }

    EXPECT_FALSE(t.rectangleToWorld({1000, -1000}, {1000, -4000}));  // no width
    EXPECT_FALSE(t.rectangleToWorld({1000, -1000}, {3000, -1000}));  // no height
    EXPECT_FALSE(t.rectangleToWorld({1000, -1000}, {1000, -1000}));  // a click
}

// At survey coordinates and deep zoom one twip can be less than the
// coordinates resolve; such a rectangle would become a point.
TEST(ViewTransform, ARectangleTooSmallToResolveIsIgnored) {
    const ViewTransform t{500000, 5200000, 1e-7};
    EXPECT_FALSE(t.rectangleToWorld({0, 0}, {3, -3}));
    EXPECT_FALSE(t.rectangleToWorld({0, 0}, {100000, -3}));
    EXPECT_TRUE(t.rectangleToWorld({0, 0}, {100000, -100000}));
}

}  // namespace
