#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace vorn::emf {

// Raw enhanced-metafile records for what the recording library does not
// record itself, and the pass that puts them in place.
//
// While drawing, each such record is represented by a placeholder: a
// miter-limit record with a negative limit (-1 for the first insertion, -2 for
// the second, ...), a value no drawing ever sets. The placeholders are
// replaced once the library has written the whole file.

constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kEndOfFile = 14;
constexpr std::uint32_t kSetRop2 = 20;
constexpr std::uint32_t kIntersectClipRect = 30;
constexpr std::uint32_t kSetMiterLimit = 58;
constexpr std::uint32_t kStretchDIBits = 81;

// The miter limit standing for insertion `index`.
inline int placeholderLimit(std::size_t index) { return -static_cast<int>(index) - 1; }

std::vector<std::uint8_t> intersectClipRect(const CanvasRect& normalised);
// Binary raster operation: `xorOn` inverts what lines cross, else plain copy.
std::vector<std::uint8_t> setRop2(bool xorOn);
// The image as a 24-bit bottom-up bitmap stretched into `normalised`
// (pixels, right and bottom exclusive). Translucent pixels are blended over
// white, since a bitmap copy carries no alpha.
std::vector<std::uint8_t> stretchDIBits(const CanvasRect& normalised, const RasterImage& image);

// The reference device written into the header.
struct ReferenceDevice {
    int widthPixels = 0;
    int heightPixels = 0;
    double dpi = 96.0;
};

// Replaces the placeholders of `file` (a complete metafile) with
// `insertions`, fixes the header's byte and record counts and describes the
// reference device. Empty on success, else what is wrong with the file.
std::string finishFile(std::vector<std::uint8_t>& file,
                       const std::vector<std::vector<std::uint8_t>>& insertions,
                       const ReferenceDevice& device);

}  // namespace vorn::emf
