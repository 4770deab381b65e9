#pragma once
#include <cstdint>

namespace vorn {

// What Element::status says about an element. The field stays a plain
// std::int32_t holding these numbers, so copies, splits and undo pass it on
// unchanged; no file stores it, since every triangulation sets it anew.
enum class ElementStatus : std::int32_t {
    // A triangle outside the boundary loops (Tin::enforceBoundary marks it).
    // It stays in the triangulation, so walks and locate still pass through
    // it, but it is no part of the domain: region tests refuse it, and
    // contours, shading, sides, quality, smoothing, the readout and the model
    // input file skip it.
    Inactive = 0,
    // Every element as constructed: all segments, every triangle of a
    // triangulation without boundary loops, and the triangles inside them.
    Active = 1,
};

constexpr std::int32_t toCode(ElementStatus status) { return static_cast<std::int32_t>(status); }

}  // namespace vorn
