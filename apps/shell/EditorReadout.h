#pragma once
#include <cstdint>
#include <string>

#include "render/EditorScene.h"

namespace vorn {
class Tin;
}

namespace vorn::shell {

// The editors' status-bar text for the pointer at world position (x, y) over
// a document's TIN: the coordinates, and inside an active triangle the values
// interpolated there of the colour parameter (the bed editor shows the
// elevation when none is chosen; the ice editor names colour and contour
// parameters both).
std::string editorReadout(EditorKind kind, Tin& tin, double x, double y,
                          std::int32_t colourParameter, std::int32_t contourParameter);

}  // namespace vorn::shell
