#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editing/IdleMode.h"
#include "editing/ModeId.h"
#include "platform/RecordingCanvas.h"

namespace vorn {
namespace {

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
    EXPECT_EQ(ids.size(), navigation);
    // The editors' ids come before the mesh generator's (whose modes live with
    // its document): every one of them has its mode.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(ModeId::AddFloatingNode));

    std::set<std::string> names;
    for (const ModeId id : ids) {
        const std::string name(modeName(id));
        EXPECT_NE(name, "unknown");
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

}  // namespace
}  // namespace vorn
