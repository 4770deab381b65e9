#pragma once

namespace vorn {

// The pointer shape a mouse mode shows inside the drawing view; the view
// turns it into the toolkit's cursor.
enum class ViewCursor { Arrow, CrossHair, Zoom, Centre };

}  // namespace vorn
