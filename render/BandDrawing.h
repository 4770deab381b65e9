#pragma once
#include <cstddef>
#include <functional>

#include "render/DrawContext.h"

namespace vorn {

// Draws layers on two threads, each into its own band of rows of the
// picture, where the canvas offers bands (Canvas::splitRows) and the layers
// have `items` enough to be worth a second thread: what a view shows is then
// drawn in about half the time. `draw` is called once for each band with a
// context on the band's canvas whose `near` holds what reaches the band, and
// must draw on that canvas alone. False, with nothing drawn, when the
// picture is not split; the caller then draws on its own canvas.
bool drawInTwoBands(const DrawContext& context, std::size_t items,
                    const std::function<void(const DrawContext&)>& draw);

}  // namespace vorn
