#pragma once
#include <cstdint>
#include <memory>

#include "apps/shell/CommandIds.h"
#include "render/CullingIndex.h"
#include "render/MeshScene.h"

namespace vorn {
class CVornMeshDoc;
}

namespace vorn::shell {

// What the mesh generator's view shows: its display switches, and the scene
// handed to the draw pass, taken from the document after every change it
// reports. The culling indexes are rebuilt with it: the bed's and the contour
// sets' only when they were replaced, the mesh's whenever the document says
// its shape may have changed (smoothing and node moves change no count), so
// that a click adding a pending node does not index the whole mesh again.
class MeshViewScene {
public:
    MeshDisplayOptions options;
    // The program's background photograph, drawn while its switch is on.
    const BackgroundImage* background = nullptr;

    // Takes the document's Tins, contour sets, flags and thresholds.
    void refresh(CVornMeshDoc& doc);
    // The scene with the current switches.
    const MeshScene& scene();

    // The switch a Display-menu toggle flips ("Nodes", "&Breaklines", "&Mesh",
    // "&Generated Contours", "&Large Elevation Difference Triangles", "Backgroun&d"), or null.
    bool* menuSwitch(MeshCommand command);

private:
    MeshScene scene_;
    std::unique_ptr<CullingIndex> bedIndex_;
    std::unique_ptr<CullingIndex> meshIndex_;
    // The document's shapeEdits() when the mesh's index was built.
    std::uint64_t meshIndexedAt_ = 0;
    std::unique_ptr<CullingIndex> bedContourIndex_;
    std::unique_ptr<CullingIndex> meshContourIndex_;
};

// The Display menu's switches: MeshViewScene::menuSwitch gives each its flag.
inline constexpr MeshCommand kMeshDisplaySwitches[] = {MeshCommand::Nodes,
                                                       MeshCommand::Breaklines,
                                                       MeshCommand::Mesh,
                                                       MeshCommand::GeneratedContours,
                                                       MeshCommand::LargeDifferences,
                                                       MeshCommand::Background};

}  // namespace vorn::shell
