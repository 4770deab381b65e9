/*
 * Keeps the culling indexes a scene draws with in step with the document. refresh rebuilds the bed
 * and contour indexes only when they no longer cover their source. The mesh index is patched from
 * the document's shape change since meshIndexedAt_ when possible, and built again otherwise.
 */
#include "meshgen/MeshSceneIndexes.h"

#include "meshgen/MeshDelta.h"
#include "meshgen/MeshDoc.h"
#include "render/MeshScene.h"

namespace vorn {

namespace {

template <class Source>
void keepIndex(std::unique_ptr<CullingIndex>& index, const Source* source) {
    // A null source drops the index; an index that still covers its source is kept.
    if (source == nullptr)
        index.reset();
    else if (!index || !index->covers(*source))
        index = std::make_unique<CullingIndex>(*source);
}

CullingIndex::Patch patchOf(const MeshShapeChange& change) {
    CullingIndex::Patch patch;
    for (const MeshShapeChange::Moved& moved : change.moved)
        patch.movedNodes.push_back({moved.node, moved.fromX, moved.fromY});
    patch.liveNodes = change.added;
    patch.goneNodes = change.removed;
    return patch;
}

}  // namespace

void MeshSceneIndexes::refresh(MeshScene& scene, const CVornMeshDoc& doc) {
    keepIndex(bed_, scene.bed);
    if (scene.mesh == nullptr) {
        mesh_.reset();
    } else if (!mesh_ || doc.shapeEdits() != meshIndexedAt_ || !mesh_->covers(*scene.mesh)) {
        // A patch needs an earlier index and a change record reaching back to meshIndexedAt_;
        // without both, change is null and the index is built afresh.
        const MeshShapeChange* change = mesh_ ? doc.shapeChangeFrom(meshIndexedAt_) : nullptr;
        // A patch that succeeds but leaves the index not covering the mesh is also replaced by a
        // full build.
        const bool patched = change != nullptr && mesh_->patch(*scene.mesh, patchOf(*change)) &&
                             mesh_->covers(*scene.mesh);
        if (!patched) mesh_ = std::make_unique<CullingIndex>(*scene.mesh);
    }
    meshIndexedAt_ = doc.shapeEdits();
    keepIndex(bedContours_, scene.bedContours);
    keepIndex(meshContours_, scene.meshContours);
    // The scene borrows these pointers; they stay valid only until this object drops or replaces
    // an index.
    scene.bedIndex = bed_.get();
    scene.meshIndex = mesh_.get();
    scene.bedContourIndex = bedContours_.get();
    scene.meshContourIndex = meshContours_.get();
}

}  // namespace vorn
