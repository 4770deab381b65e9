/*
 * Builds the three 22-entry palettes: the bed rainbow as a constant, and the mesh-bed and ice
 * palettes computed once on first use and held in function-local statics.
 */
#include "render/Palette.h"

namespace vorn {

namespace {
constexpr Rgb kWhite{255, 255, 255};

constexpr Palette kBed{{kWhite,        {0, 0, 255},   {0, 115, 255}, {0, 160, 255}, {0, 220, 255},
                        {0, 255, 255}, {0, 255, 180}, {0, 255, 120}, {0, 255, 0},   {120, 255, 0},
                        {170, 255, 0}, {200, 255, 0}, {235, 255, 0}, {255, 255, 0}, {255, 240, 0},
                        {255, 210, 0}, {255, 165, 0}, {255, 130, 0}, {255, 95, 0},  {255, 0, 0},
                        {238, 17, 34}, kWhite}};

Palette meshBed() {
    Palette p = kBed;
    // Entry 20 is the top bin of the range.
    p[20] = Rgb{155, 5, 25};
    return p;
}

Palette ice() {
    Palette p{};
    p[0] = kWhite;
    p[21] = kWhite;
    // Bins 1 to 20 run from 155 to 250 in red and green, so they always fit a byte.
    for (int k = 1; k <= kColourBins; ++k) {
        const auto pale = static_cast<std::uint8_t>(150 + 5 * k);
        p[k] = Rgb{pale, pale, 255};
    }
    return p;
}
}  // namespace

const Palette& bedPalette() { return kBed; }

const Palette& meshBedPalette() {
    static const Palette p = meshBed();
    return p;
}

const Palette& icePalette() {
    static const Palette p = ice();
    return p;
}

}  // namespace vorn
