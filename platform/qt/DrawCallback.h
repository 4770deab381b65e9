#pragma once
#include <functional>

#include "platform/Canvas.h"

namespace vorn {

// Draws a picture on whatever canvas a file target provides.
using DrawCallback = std::function<void(Canvas&)>;

}  // namespace vorn
