/*
 * Keeps the scene the mesh view draws: refresh copies the document in, and scene() lays the
 * current switches and background over it on every call.
 */
#include "apps/shell/MeshViewScene.h"

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocScene.h"

namespace vorn::shell {

void MeshViewScene::refresh(CVornMeshDoc& doc) {
    takeDocument(scene_, doc);
    indexes_.refresh(scene_, doc);
}

const MeshScene& MeshViewScene::scene() {
    scene_.options = options;
    scene_.background = background;
    return scene_;
}

// Each pointer names a field of options, so a flip through it shows at the next scene() without a
// refresh. Other commands give null, which MeshWindow::bindDisplaySwitch turns into an exception.
bool* MeshViewScene::menuSwitch(MeshCommand command) {
    switch (command) {
        case MeshCommand::Nodes:
            return &options.meshNodes;
        case MeshCommand::Breaklines:
            return &options.meshBreaklines;
        case MeshCommand::Mesh:
            return &options.mesh;
        case MeshCommand::GeneratedContours:
            return &options.meshContours;
        case MeshCommand::LargeDifferences:
            return &options.largeDifferences;
        case MeshCommand::Background:
            return &options.showBackground;
        default:
            return nullptr;
    }
}

}  // namespace vorn::shell
