#pragma once
// The culling indexes a view keeps of the mesh generator's document.
#include <cstdint>
#include <memory>

#include "render/CullingIndex.h"

namespace vorn {

class CVornMeshDoc;
struct MeshScene;

// The indexes of the bed, the mesh and both contour sets that a scene hands
// the draw pass. The bed's and the contour sets' are built again only when
// they were replaced. The mesh's is patched after a click edit that moved or
// added committed nodes (a node move, a bisection, their undo and redo), so
// that such a click answers at once on a large mesh, and built again after
// any other change the document counts in shapeEdits().
class MeshSceneIndexes {
public:
    // After takeDocument(scene, doc): makes the indexes current and points the
    // scene at them.
    void refresh(MeshScene& scene, const CVornMeshDoc& doc);

private:
    std::unique_ptr<CullingIndex> bed_;
    std::unique_ptr<CullingIndex> mesh_;
    // The document's shapeEdits() the mesh's index answers for.
    std::uint64_t meshIndexedAt_ = 0;
    std::unique_ptr<CullingIndex> bedContours_;
    std::unique_ptr<CullingIndex> meshContours_;
};

}  // namespace vorn
