#pragma once
#include <string>

#include "platform/qt/DrawCallback.h"

namespace vorn {

// Draws a picture of width x height pixels into a one-page PDF file whose page
// is the picture's size (96 pixels to the inch, no margins). The file is
// written whole or not at all: empty on success, else why it failed. PDF has
// no raster operations, so XOR drawing comes out as plain drawing.
std::string writePdfFile(const std::string& path, int width, int height, const DrawCallback& draw);

}  // namespace vorn
