/*
 * Tests ViewNavigation as it edits a shared ViewMapping: zooming out, scaling to fit, panning with
 * keys, and nudging a background image with Shift plus a key. Each keyReleased call returns a
 * KeyOutcome saying whether the key was handled, whether a redraw is needed and which status text
 * to show. Any zoom or pan clears mapping.fit, and scaleToFit sets it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/BackgroundImage.h"
#include "render/ViewNavigation.h"

namespace vorn {
namespace {

// A box of 100 by 100 m drawn at 10 twips per metre: logical (0, 0) is world
// (0, 100) and logical (1000, -1000) world (100, 0).
class ViewNavigationTest : public ::testing::Test {
protected:
    // The box is 100 by 100 m, with origin (0, 100) and scale 0.1, as the comment on the class
    // describes.
    ViewNavigationTest() {
        mapping.box = {0, 0, 100, 100};
        mapping.transform = {0, 100, 0.1};
    }

    // A tolerance of 1e-9 absorbs rounding from the repeated centre and size arithmetic.
    void expectBox(const WorldBox& expected) const {
        EXPECT_NEAR(mapping.box.xmin, expected.xmin, 1e-9);
        EXPECT_NEAR(mapping.box.ymin, expected.ymin, 1e-9);
        EXPECT_NEAR(mapping.box.xmax, expected.xmax, 1e-9);
        EXPECT_NEAR(mapping.box.ymax, expected.ymax, 1e-9);
    }

    ViewMapping mapping;
    // navigation is built with a reference to mapping, so mapping must be declared first.
    ViewNavigation navigation{mapping};
};

TEST_F(ViewNavigationTest, ZoomOutTwiceGivesFourTimesTheSizeAboutTheSameCentre) {
    // A 100 by 50 box has its centre at (50, 25). Two zoom-outs give 400 by 200, which is
    // -150..250 by -75..125.
    mapping.box = {0, 0, 100, 50};
    // fit starts out true by default.
    ASSERT_TRUE(mapping.fit);
    navigation.zoomOut();
    EXPECT_FALSE(mapping.fit);
    navigation.zoomOut();
    expectBox({-150, -75, 250, 125});
}

TEST_F(ViewNavigationTest, ScaleToFitTakesTheGivenBoxAndFits) {
    navigation.zoomOut();
    navigation.scaleToFit({5, 6, 7, 8});
    EXPECT_TRUE(mapping.fit);
    expectBox({5, 6, 7, 8});
}

// With a box of 100 by 40, a quarter is 25 in x and 10 in y, so the centre (50, 20) moves to 25 or
// 75 in x, or to 30 or 10 in y.
TEST_F(ViewNavigationTest, KeysPanByAQuarterWithoutShift) {
    struct Case {
        NavigationKey key;
        double centreX, centreY;
    };
    const std::vector<Case> cases{
        {NavigationKey::Left, 25, 20}, {NavigationKey::A, 25, 20},  {NavigationKey::Right, 75, 20},
        {NavigationKey::D, 75, 20},    {NavigationKey::Up, 50, 30}, {NavigationKey::W, 50, 30},
        {NavigationKey::Down, 50, 10}, {NavigationKey::S, 50, 10},
    };
    for (const Case& c : cases) {
        // Each case resets the box and the fit flag so that it starts from the same state.
        mapping.box = {0, 0, 100, 40};
        mapping.fit = true;
        const KeyOutcome out = navigation.keyReleased(c.key, false, nullptr);
        EXPECT_TRUE(out.handled && out.redraw);
        EXPECT_TRUE(out.status.empty());
        EXPECT_FALSE(mapping.fit);
        EXPECT_DOUBLE_EQ(mapping.box.centreX(), c.centreX);
        EXPECT_DOUBLE_EQ(mapping.box.centreY(), c.centreY);
        EXPECT_DOUBLE_EQ(mapping.box.width(), 100);
        EXPECT_DOUBLE_EQ(mapping.box.height(), 40);
    }
    const WorldBox before = mapping.box;
    // Keys other than the arrows and WASD are reported as not handled and leave the view alone.
    for (const NavigationKey other :
         {NavigationKey::Enter, NavigationKey::Escape, NavigationKey::Other})
        EXPECT_FALSE(navigation.keyReleased(other, false, nullptr).handled);
    EXPECT_EQ(mapping.box, before);
}

TEST_F(ViewNavigationTest, ShiftArrowsNudgeTheBackgroundAndShiftEnterPutsItBack) {
    BackgroundImage background;
    background.originX = 500;
    background.originY = 800;
    for (int i = 0; i < 3; ++i) {
        const KeyOutcome out = navigation.keyReleased(NavigationKey::Right, true, &background);
        EXPECT_TRUE(out.handled && out.redraw);
        EXPECT_EQ(out.status, "Background moved towards right...");
    }
    // Three nudges of 0.1 each give 500.3. EXPECT_NEAR is used because the three additions are not
    // exact in binary.
    EXPECT_NEAR(background.usedOriginX(), 500.3, 1e-9);
    EXPECT_EQ(background.usedOriginY(), 800);
    expectBox({0, 0, 100, 100});  // the view does not pan

    struct Case {
        NavigationKey key;
        const char* status;
        double dx, dy;
    };
    for (const Case& c : {Case{NavigationKey::Left, "Background moved towards left...", -0.1, 0},
                          Case{NavigationKey::Up, "Background moved towards up...", 0, 0.1},
                          Case{NavigationKey::Down, "Background moved towards down...", 0, -0.1}}) {
        const double x = background.usedOriginX(), y = background.usedOriginY();
        EXPECT_EQ(navigation.keyReleased(c.key, true, &background).status, c.status);
        EXPECT_NEAR(background.usedOriginX() - x, c.dx, 1e-9);
        EXPECT_NEAR(background.usedOriginY() - y, c.dy, 1e-9);
    }

    // Shift with Enter returns the background to the origin it had before any nudge and clears the
    // adjusted flag.
    const KeyOutcome undone = navigation.keyReleased(NavigationKey::Enter, true, &background);
    EXPECT_EQ(undone.status, "Undo background position adjustment");
    EXPECT_TRUE(undone.redraw);
    EXPECT_FALSE(background.adjusted);
    EXPECT_EQ(background.usedOriginX(), 500);

    // A letter key with Shift held is not handled, so the background stays put and the view does
    // not pan.
    const KeyOutcome letter = navigation.keyReleased(NavigationKey::A, true, &background);
    EXPECT_FALSE(letter.handled);
    EXPECT_EQ(background.usedOriginX(), 500);
    expectBox({0, 0, 100, 100});
}

}  // namespace
}  // namespace vorn
