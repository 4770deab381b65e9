#pragma once
#include <array>

#include "platform/Canvas.h"

namespace vorn {

// 22 colours: entries 1 to 20 are the bins of a colour range, entry 0 is for
// values below it and entry 21 for values above a user range.
using Palette = std::array<Rgb, 22>;

inline constexpr int kColourBins = 20;

// The bed editor's rainbow, blue (low) through green and yellow to red (high).
const Palette& bedPalette();
// The mesh generator's rainbow: the bed editor's with a darker top bin.
const Palette& meshBedPalette();
// The ice palette: pale blue growing lighter with rising values.
const Palette& icePalette();

}  // namespace vorn
