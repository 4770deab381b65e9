// The closing distances of the mesh generator's polygon modes, on the logical
// and device positions that a view cannot hit exactly with a mouse.
#include <gtest/gtest.h>

#include "MeshDocFixture.h"
#include "meshgen/modes/MeshModes.h"
#include "platform/RecordingCanvas.h"
#include "render/ViewTransform.h"

namespace vorn {
namespace {

using testing::MeshDocFixture;

class MeshModesTest : public MeshDocFixture {
protected:
    MeshModesTest() {
        doc.setUndoEnabled(true);
        EXPECT_TRUE(doc.openBed(writeBed("reach.bed")));
    }

    // A left press and release at a world position, its logical position
    // `twips` and device position `pixels` to the right of the origin's.
    static PointerEvent left(double x, double y, int twips, int pixels) {
        PointerEvent event;
        event.world = {x, y};
        event.logical = {twips, -100};
        event.device = {pixels, 100};
        event.button = MouseButton::Left;
        return event;
    }
};

TEST_F(MeshModesTest, ABoundaryClosesWithinFortyTwipsOfItsFirstVertexWithoutAVertex) {
    doc.clearBoundary();
    for (const int twips : {39, 41}) {
        SCOPED_TRACE(twips);
        ExternalBoundaryMode mode(doc);
        const int corners[][2] = {{30, 30}, {170, 30}, {170, 170}};
        int offset = 10000;
        for (const auto& c : corners) {
            mode.press(left(c[0], c[1], offset, 0));
            mode.release(left(c[0], c[1], offset, 0));
            offset += 5000;
        }
        const ModeResult pressed = mode.press(left(30, 170, 10000 + twips, 0));
        const ModeResult released = mode.release(left(30, 170, 10000 + twips, 0));
        EXPECT_EQ(mode.closed(), twips < 40);
        EXPECT_EQ(released.ended, twips < 40);
        EXPECT_TRUE(pressed.handled);
        EXPECT_EQ(mode.vertices().size(), twips < 40 ? 3u : 4u);
    }
    // The one that closed made a loop of its three vertices.
    ASSERT_NE(doc.boundary(), nullptr);
    EXPECT_EQ(doc.boundary()->boundarySegments.count(), 3);
}

TEST_F(MeshModesTest, ARegionClosesBelowSevenPixelsFromItsFirstVertex) {
    buildMesh();
    for (const int pixels : {6, 7}) {
        SCOPED_TRACE(pixels);
        ASSERT_TRUE(doc.regionAllowed(CVornMeshDoc::RegionOperation::deleteFloating));
        doc.makeRegion();
        DeleteFloatingNodesInRegionMode mode(doc);
        const int corners[][2] = {{60, 60}, {140, 60}, {140, 140}};
        int device = 100;
        for (const auto& c : corners) {
            mode.release(left(c[0], c[1], 0, device));
            device += 300;
        }
        // The first vertex is ringed: a click within the ring closes the region.
        RecordingCanvas canvas;
        const ViewTransform transform;
        mode.drawFeedback(canvas, transform);
        const std::vector<RecordingCanvas::Call> rings =
            canvas.callsOf(RecordingCanvas::Kind::Ellipse);
        ASSERT_EQ(rings.size(), 1u);
        const LogicalPoint first = transform.worldToLogical(60, 60);
        EXPECT_EQ((rings[0].rect.left + rings[0].rect.right) / 2, first.x);
        EXPECT_EQ((rings[0].rect.top + rings[0].rect.bottom) / 2, first.y);
        user.answer(Answer::yes);
        const ModeResult result = mode.release(left(61, 139, 0, 100 + pixels));
        EXPECT_EQ(result.ended, pixels < 7);
        EXPECT_EQ(mode.vertices().size(), pixels < 7 ? 3u : 4u);
        user.discardPending();
    }
    EXPECT_EQ(doc.undoStack().undoText(), "Delete Floating Nodes in Region");
}

}  // namespace
}  // namespace vorn
