#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editing/IdleMode.h"
#include "editing/MeshModes.h"
#include "editing/ModeId.h"
#include "editing/TopoModes.h"
#include "platform/RecordingCanvas.h"

namespace vorn {
namespace {

using MakeMode = std::function<std::unique_ptr<EditMode>()>;

template <class Mode, class... Settings>
MakeMode make(Settings... settings) {
    return [=] { return std::make_unique<Mode>(settings...); };
}

// Every gesture mode of the two kinds of program, as the commands will make them.
const std::vector<MakeMode>& editorModes() {
    static const std::vector<MakeMode> modes{
        make<EditNodesMode>(),
        make<AddNodesMode>(),
        make<DefineBreaklineMode>(DefineBreaklineMode::Nodes::Added),
        make<DeleteBreaklineSegmentsMode>(),
        make<BoundaryLoopMode>(),
        make<RegionPolygonMode>(RegionPolygonMode::Value::IceThickness),
    };
    return modes;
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
    std::set<ModeId> ids{ModeId::Idle, ModeId::ZoomOnPoint, ModeId::MoveCentre,
                         ModeId::ZoomOnRectangle};
    const std::size_t navigation = ids.size();
    for (const auto* family : {&editorModes(), &meshModes()})
        for (const MakeMode& makeMode : *family) {
            const std::unique_ptr<EditMode> mode = makeMode();
            EXPECT_TRUE(ids.insert(mode->id()).second) << mode->name();
        }
    EXPECT_EQ(ids.size(), navigation + editorModes().size() + meshModes().size());
    // RegionRefine is the last id: every id has its mode.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(ModeId::RegionRefine) + 1);

    std::set<std::string> names;
    for (const ModeId id : ids) {
        const std::string name(modeName(id));
        EXPECT_NE(name, "unknown");
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

// Until their gestures are written, the modes leave every event to the view
// and the program and draw nothing; the editors' show the cross-hair.
TEST(ProgramModesTest, UnwrittenModesLeaveEveryEventAndDrawNothing) {
    struct Family {
        const std::vector<MakeMode>* modes;
        ViewCursor cursor;
    };
    PointerEvent click;
    click.button = MouseButton::Left;
    for (const Family& family :
         {Family{&editorModes(), ViewCursor::CrossHair}, Family{&meshModes(), ViewCursor::Arrow}})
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
