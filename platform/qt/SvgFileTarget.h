#pragma once
#include <string>

#include "platform/qt/DrawCallback.h"

namespace vorn {

// Draws a picture of width x height pixels (96 dots per inch; size and view
// box in pixels) into an SVG file. The file is written whole or not at all:
// empty on success, else why it failed. SVG has no raster operations, so XOR
// drawing comes out as plain drawing.
std::string writeSvgFile(const std::string& path, int width, int height, const DrawCallback& draw);

}  // namespace vorn
