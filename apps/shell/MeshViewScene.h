#pragma once
#include "apps/shell/CommandIds.h"
#include "meshgen/MeshSceneIndexes.h"
#include "render/MeshScene.h"

namespace vorn {
class CVornMeshDoc;
}

namespace vorn::shell {

// What the mesh generator's view shows: its display switches, and the scene
// handed to the draw pass, taken from the document after every change it
// reports, with the culling indexes kept current (MeshSceneIndexes).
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
    MeshSceneIndexes indexes_;
};

// The Display menu's switches: MeshViewScene::menuSwitch gives each its flag.
inline constexpr MeshCommand kMeshDisplaySwitches[] = {MeshCommand::Nodes,
                                                       MeshCommand::Breaklines,
                                                       MeshCommand::Mesh,
                                                       MeshCommand::GeneratedContours,
                                                       MeshCommand::LargeDifferences,
                                                       MeshCommand::Background};

}  // namespace vorn::shell
