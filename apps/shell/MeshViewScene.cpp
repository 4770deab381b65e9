#include "apps/shell/MeshViewScene.h"

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocScene.h"

namespace vorn::shell {

namespace {

template <class Source>
void keepIndex(std::unique_ptr<CullingIndex>& index, const Source* source, bool always) {
    if (source == nullptr)
        index.reset();
    else if (always || !index || !index->covers(*source))
        index = std::make_unique<CullingIndex>(*source);
}

}  // namespace

void MeshViewScene::refresh(CVornMeshDoc& doc) {
    takeDocument(scene_, doc);

    keepIndex(bedIndex_, scene_.bed, false);
    const bool meshStill = meshIndex_ && scene_.mesh != nullptr &&
                           meshIndex_->covers(*scene_.mesh) && doc.shapeEdits() == meshIndexedAt_;
    if (!meshStill) {
        keepIndex(meshIndex_, scene_.mesh, true);
        meshIndexedAt_ = doc.shapeEdits();
    }
    keepIndex(bedContourIndex_, scene_.bedContours, false);
    keepIndex(meshContourIndex_, scene_.meshContours, false);
    scene_.bedIndex = bedIndex_.get();
    scene_.meshIndex = meshIndex_.get();
    scene_.bedContourIndex = bedContourIndex_.get();
    scene_.meshContourIndex = meshContourIndex_.get();
}

const MeshScene& MeshViewScene::scene() {
    scene_.options = options;
    scene_.background = background;
    return scene_;
}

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
