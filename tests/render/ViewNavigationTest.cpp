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
    ViewNavigationTest() {
        mapping.box = {0, 0, 100, 100};
        mapping.transform = {0, 100, 0.1};
    }

    void expectBox(const WorldBox& expected) const {
        EXPECT_NEAR(mapping.box.xmin, expected.xmin, 1e-9);
        EXPECT_NEAR(mapping.box.ymin, expected.ymin, 1e-9);
        EXPECT_NEAR(mapping.box.xmax, expected.xmax, 1e-9);
        EXPECT_NEAR(mapping.box.ymax, expected.ymax, 1e-9);
    }

    ViewMapping mapping;
    ViewNavigation navigation{mapping};
};

TEST_F(ViewNavigationTest, ZoomOutTwiceGivesFourTimesTheSizeAboutTheSameCentre) {
    mapping.box = {0, 0, 100, 50};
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

TEST_F(ViewNavigationTest, ZoomOnPointNearAnEdgeCentresOnItAndHalvesTheSize) {
    navigation.enterZoomOnPoint();
    EXPECT_FALSE(mapping.fit);
    EXPECT_EQ(navigation.cursor(), ViewCursor::Zoom);
    EXPECT_TRUE(navigation.press({990, -10}).handled);
    const MouseOutcome done = navigation.release({990, -10});
    EXPECT_TRUE(done.handled && done.boxChanged && done.redraw);
    expectBox({74, 74, 124, 124});
    EXPECT_EQ(navigation.mode(), navigation.numbers().idle);
    EXPECT_EQ(navigation.cursor(), ViewCursor::Arrow);
}

TEST_F(ViewNavigationTest, MoveCentreKeepsTheSize) {
    navigation.enterMoveCentre();
    EXPECT_EQ(navigation.cursor(), ViewCursor::Centre);
    navigation.release({200, -300});
    expectBox({-30, 20, 70, 120});
    EXPECT_EQ(navigation.navigationMode(), NavigationMode::Idle);
}

// The three modes return to the mode they interrupted with its cursor, or to
// idle when they interrupted themselves; the numbers are each program's own.
TEST_F(ViewNavigationTest, NavigationReturnsToTheInterruptedMode) {
    struct Case {
        NavigationModeNumbers numbers;
        int editingMode;
        void (ViewNavigation::*enter)();
        int enterTimes;
        bool backToEditing;
    };
    const std::vector<Case> cases{
        {NavigationModeNumbers::editors(), 4, &ViewNavigation::enterZoomOnPoint, 1, true},
        {NavigationModeNumbers::editors(), 8, &ViewNavigation::enterMoveCentre, 1, true},
        {NavigationModeNumbers::editors(), 5, &ViewNavigation::enterZoomOnRectangle, 1, true},
        {NavigationModeNumbers::editors(), 4, &ViewNavigation::enterZoomOnPoint, 2, false},
        {NavigationModeNumbers::meshGenerator(), 5, &ViewNavigation::enterZoomOnRectangle, 1, true},
        {NavigationModeNumbers::meshGenerator(), 2, &ViewNavigation::enterMoveCentre, 2, false},
    };
    for (const Case& c : cases) {
        ViewMapping own;
        own.transform = mapping.transform;
        ViewNavigation nav(own, c.numbers);
        nav.setMode(c.editingMode, ViewCursor::CrossHair);
        EXPECT_EQ(nav.navigationMode(), NavigationMode::Editing);
        EXPECT_FALSE(nav.press({100, -100}).handled);
        EXPECT_FALSE(nav.release({100, -100}).handled);
        for (int i = 0; i < c.enterTimes; ++i) (nav.*c.enter)();
        EXPECT_NE(nav.navigationMode(), NavigationMode::Editing);
        nav.press({100, -100});
        nav.release({400, -500});
        if (c.backToEditing) {
            EXPECT_EQ(nav.mode(), c.editingMode) << c.editingMode;
            EXPECT_EQ(nav.cursor(), ViewCursor::CrossHair);
        } else {
            EXPECT_EQ(nav.mode(), c.numbers.idle) << c.editingMode;
            EXPECT_EQ(nav.cursor(), ViewCursor::Arrow);
        }
    }
}

TEST_F(ViewNavigationTest, MeshGeneratorNumbersItsNavigationModes) {
    ViewNavigation nav(mapping, NavigationModeNumbers::meshGenerator());
    nav.enterZoomOnPoint();
    EXPECT_EQ(nav.mode(), 6);
    nav.enterMoveCentre();
    EXPECT_EQ(nav.mode(), 8);
    nav.enterZoomOnRectangle();
    EXPECT_EQ(nav.mode(), 9);
    EXPECT_EQ(nav.previousMode(), 8);
}

TEST_F(ViewNavigationTest, RectangleDragDrawsTheBandInXorAndZoomsToIt) {
    navigation.enterZoomOnRectangle();
    const MouseOutcome pressed = navigation.press({500, -600});
    EXPECT_TRUE(pressed.capture);
    EXPECT_FALSE(pressed.drawBand);
    EXPECT_TRUE(navigation.bandActive());

    const MouseOutcome first = navigation.move({300, -400});
    EXPECT_FALSE(first.eraseBand);
    ASSERT_TRUE(first.drawBand);
    const CanvasRect firstBand{300, -400, 500, -600};
    EXPECT_EQ(*first.drawBand, firstBand);

    const MouseOutcome second = navigation.move({100, -200});
    ASSERT_TRUE(second.eraseBand && second.drawBand);
    EXPECT_EQ(*second.eraseBand, firstBand);
    const CanvasRect secondBand{100, -200, 500, -600};
    EXPECT_EQ(*second.drawBand, secondBand);

    const MouseOutcome released = navigation.release({100, -200});
    EXPECT_TRUE(released.releaseCapture && released.boxChanged && released.redraw);
    ASSERT_TRUE(released.eraseBand);
    EXPECT_EQ(*released.eraseBand, secondBand);
    EXPECT_FALSE(navigation.bandActive());
    expectBox({10, 40, 50, 80});
    EXPECT_EQ(navigation.navigationMode(), NavigationMode::Idle);
}

TEST_F(ViewNavigationTest, DegenerateRectangleLeavesTheBoxButEndsTheMode) {
    for (const LogicalPoint end : {LogicalPoint{100, -900}, LogicalPoint{700, -200}}) {
        navigation.enterZoomOnRectangle();
        navigation.press({100, -200});
        navigation.move({400, -500});
        const MouseOutcome released = navigation.release(end);
        EXPECT_FALSE(released.boxChanged);
        EXPECT_TRUE(released.releaseCapture && released.eraseBand);
        expectBox({0, 0, 100, 100});
        EXPECT_EQ(navigation.navigationMode(), NavigationMode::Idle);
    }
}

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
    for (const NavigationKey other : {NavigationKey::Enter, NavigationKey::Other})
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

    const KeyOutcome undone = navigation.keyReleased(NavigationKey::Enter, true, &background);
    EXPECT_EQ(undone.status, "Undo background position adjustment");
    EXPECT_TRUE(undone.redraw);
    EXPECT_FALSE(background.adjusted);
    EXPECT_EQ(background.usedOriginX(), 500);

    const KeyOutcome letter = navigation.keyReleased(NavigationKey::A, true, &background);
    EXPECT_FALSE(letter.handled);
    EXPECT_EQ(background.usedOriginX(), 500);
    expectBox({0, 0, 100, 100});
}

}  // namespace
}  // namespace vorn
