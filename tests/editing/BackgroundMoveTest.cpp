// The keys' moves of the background photograph as undo steps, recorded the
// way the drawing view records them: the position before the key, the key
// through ViewNavigation, then the step pushed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editing/BackgroundMove.h"
#include "editing/UndoStack.h"
#include "render/BackgroundImage.h"
#include "render/ViewNavigation.h"

namespace vorn {
namespace {

RasterImage blankImage() { return RasterImage{4, 2, std::vector<std::uint32_t>(8)}; }

class BackgroundMoveTest : public ::testing::Test {
protected:
    BackgroundMoveTest() { background.place(blankImage(), 0.5, 0.5, 500.0, 800.0); }

    // A key released with Shift held.
    void key(NavigationKey which) {
        const BackgroundPosition before = BackgroundPosition::of(background);
        navigation.keyReleased(which, true, &background);
        stack.push(backgroundMove(background, before, [this] { ++shown; }));
    }

    ViewMapping mapping;
    ViewNavigation navigation{mapping};
    BackgroundImage background;
    UndoStack stack;
    int shown = 0;
};

TEST_F(BackgroundMoveTest, ARunOfNudgesIsOneStepThatUndoTakesBackAndRedoMovesAgain) {
    key(NavigationKey::Right);
    key(NavigationKey::Right);
    key(NavigationKey::Up);
    ASSERT_EQ(stack.count(), 1u);
    EXPECT_EQ(stack.undoText(), "Nudge Background");
    EXPECT_TRUE(stack.isClean());

    stack.undo();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(background.usedOriginX(), 500.0);
    EXPECT_EQ(background.usedOriginY(), 800.0);
    stack.redo();
    EXPECT_NEAR(background.usedOriginX(), 500.2, 1e-9);
    EXPECT_NEAR(background.usedOriginY(), 800.1, 1e-9);

    // Shift+Enter is a step of its own, after which a nudge starts a new run.
    key(NavigationKey::Enter);
    key(NavigationKey::Left);
    ASSERT_EQ(stack.count(), 3u);
    EXPECT_EQ(stack.undoText(), "Nudge Background");
    stack.undo();
    EXPECT_EQ(stack.undoText(), "Reset Background Position");
    EXPECT_FALSE(background.adjusted);
    stack.undo();
    EXPECT_NEAR(background.usedOriginX(), 500.2, 1e-9);
    EXPECT_TRUE(stack.isClean());
}

TEST_F(BackgroundMoveTest, KeysThatLeaveThePictureWhereItWasKeepNoStep) {
    key(NavigationKey::Enter);  // nothing to put back
    key(NavigationKey::A);      // starts the adjustment where the photo already is
    EXPECT_TRUE(background.adjusted);
    EXPECT_EQ(stack.count(), 0u);

    // Without a photograph the keys move nothing that shows.
    background = BackgroundImage{};
    key(NavigationKey::Down);
    EXPECT_EQ(stack.count(), 0u);
}

TEST_F(BackgroundMoveTest, StepsOfAnEarlierPhotographLeaveANewOneAlone) {
    key(NavigationKey::Right);
    background.place(blankImage(), 1.0, 1.0, 600.0, 900.0);
    stack.undo();
    stack.redo();
    EXPECT_FALSE(background.adjusted);
    EXPECT_EQ(background.usedOriginX(), 600.0);
    EXPECT_EQ(shown, 0);

    // Nudges of the new photograph do not fold into the old one's step.
    key(NavigationKey::Right);
    EXPECT_EQ(stack.count(), 2u);
    stack.undo();
    EXPECT_EQ(background.usedOriginX(), 600.0);
}

}  // namespace
}  // namespace vorn
