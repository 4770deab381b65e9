#pragma once
#include <memory>

#include "render/CullingIndex.h"
#include "render/MeshScene.h"

namespace vorn {
class CVornMeshDoc;
}

namespace vorn::shell {

// What the mesh generator's view shows: its display switches, and the scene
// handed to the draw pass, taken from the document after every change it
// reports. The culling indexes are rebuilt with it: the bed's and the contour
// sets' only when they were replaced, the mesh's every time, since smoothing
// and node edits move nodes without changing any count.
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
    bool* menuSwitch(int command);

private:
    MeshScene scene_;
    std::unique_ptr<CullingIndex> bedIndex_;
    std::unique_ptr<CullingIndex> meshIndex_;
    std::unique_ptr<CullingIndex> bedContourIndex_;
    std::unique_ptr<CullingIndex> meshContourIndex_;
};

// The Display menu's switches by command number.
namespace displayCommand {
inline constexpr int kNodes = 32810;
inline constexpr int kBreaklines = 32781;
inline constexpr int kMesh = 32780;
inline constexpr int kGeneratedContours = 32779;
inline constexpr int kLargeDifferences = 32782;
inline constexpr int kBackground = 32842;
}  // namespace displayCommand

}  // namespace vorn::shell
