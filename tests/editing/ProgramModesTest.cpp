#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editing/IdleMode.h"
#include "editing/MeshModes.h"
#include "editing/ModeId.h"
#include "platform/RecordingCanvas.h"

namespace vorn {
namespace {

using MakeMode = std::function<std::unique_ptr<EditMode>()>;

template <class Mode, class... Settings>
MakeMode make(Settings... settings) {
    return [=] { return std::make_unique<Mode>(settings...); };
}

const std::vector<MakeMode>& meshModes() {
    static const std::vector<MakeMode> modes{
        make<AddFloatingNodeMode>(),
        make<AddFixedNodeMode>(),
        make<AddBreaklineMode>(),
        make<MoveNodeMode>(),
        make<DeleteFloatingNodeMode>(),
        make<DeleteFixedNodeMode>(),
        make<DeleteBreaklineSegmentMode>(),
        make<BisectBoundarySegmentMode>(),
        make<ExternalBoundaryMode>(),
        make<InternalBoundaryMode>(),
        make<ConditionBySegmentMode>(1),
        make<ConditionByAreaMode>(3),
        make<AreaFillMode>(),
        make<RegionFillMode>(),
        make<DeleteFloatingNodesInRegionMode>(),
        make<RegionRefineMode>(true),
    };
    return modes;
}

// The menus' check marks and "the same mode chosen again" go by id, so no two
// modes may share one, and each id has a name of its own.
TEST(ProgramModesTest, EveryModeHasAnIdAndANameOfItsOwn) {
    // The editors' modes live with their document (editors/TopoModes.h) and
    // are checked there; their ids are taken here.
    std::set<ModeId> ids{ModeId::Idle,
                         ModeId::ZoomOnPoint,
                         ModeId::MoveCentre,
                         ModeId::ZoomOnRectangle,
                         ModeId::EditNodes,
                         ModeId::AddNodes,
                         ModeId::DefineBreakline,
                         ModeId::DeleteBreaklineSegments,
                         ModeId::BoundaryLoop,
                         ModeId::RegionPolygon};
    const std::size_t navigation = ids.size();
    for (const MakeMode& makeMode : meshModes()) {
        const std::unique_ptr<EditMode> mode = makeMode();
        EXPECT_TRUE(ids.insert(mode->id()).second) << mode->name();
    }
    EXPECT_EQ(ids.size(), navigation + meshModes().size());
    // RegionRefine is the last id: every id has its mode.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(ModeId::RegionRefine) + 1);

    std::set<std::string> names;
    for (const ModeId id : ids) {
        const std::string name(modeName(id));
        EXPECT_NE(name, "unknown");
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

// Until their gestures are written, the mesh generator's modes leave every
// event to the view and the program and draw nothing.
TEST(ProgramModesTest, UnwrittenModesLeaveEveryEventAndDrawNothing) {
    struct Family {
        const std::vector<MakeMode>* modes;
        ViewCursor cursor;
    };
    PointerEvent click;
    click.button = MouseButton::Left;
    for (const Family& family : {Family{&meshModes(), ViewCursor::Arrow}})
        for (const MakeMode& makeMode : *family.modes) {
            const std::unique_ptr<EditMode> mode = makeMode();
            SCOPED_TRACE(std::string(mode->name()));
            EXPECT_EQ(mode->cursor(), family.cursor);
            mode->begin();
            for (const ModeResult& result :
                 {mode->press(click), mode->move(click), mode->release(click),
                  mode->keyReleased({NavigationKey::Escape, {}})}) {
                EXPECT_FALSE(result.handled || result.capture || result.ended || result.redraw ||
                             result.feedbackChanged);
            }
            RecordingCanvas canvas;
            mode->drawFeedback(canvas, {});
            EXPECT_TRUE(canvas.calls.empty());
        }
}

}  // namespace
}  // namespace vorn
