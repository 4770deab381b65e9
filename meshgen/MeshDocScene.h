#pragma once
// What the mesh generator's draw pass reads from its document, taken in one
// place for the window and the command line alike.
#include "render/MeshScene.h"

namespace vorn {

class CVornMeshDoc;

// Points `scene` at the document's Tins and contour sets and copies its flags
// and thresholds; the display options and the indexes stay as they were.
void takeDocument(MeshScene& scene, CVornMeshDoc& doc);

}  // namespace vorn
