#pragma once
#include <string>

#include "render/ViewTransform.h"

namespace vorn {
class CVornMeshDoc;
}

namespace vorn::shell {

// The mesh generator's status line at a world position once a bed is open:
// the position (each coordinate 0 when negative or beyond 1e8, and the
// elevations taken there), the bed elevation, the node count (triangulated
// and pending), and the smallest quality index. While the mesh on screen is
// the last triangulation's and the bed has an elevation there, the mesh's
// difference from the bed is shown too.
std::string meshStatusLine(CVornMeshDoc& doc, WorldPoint at, bool triangulationCurrent);

}  // namespace vorn::shell
