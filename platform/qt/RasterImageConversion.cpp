/*
 * Copies pixels row by row between RasterImage's 32-bit words and QImage's 32-bit formats. Other
 * QImage formats are converted to ARGB32 first, and RGB32 pixels are forced opaque.
 */
#include "platform/qt/RasterImageConversion.h"

#include <algorithm>
#include <cstring>

namespace vorn {

QImage toQImage(const RasterImage& image) {
    // Negative sizes count as zero: a 3 x 2 image needs 6 words, and fewer stored words give a
    // null QImage rather than a read past the vector.
    const auto count = static_cast<std::size_t>(std::max(0, image.width)) *
                       static_cast<std::size_t>(std::max(0, image.height));
    if (image.empty() || image.pixels.size() < count) return QImage();
    QImage result(image.width, image.height, QImage::Format_ARGB32);
    const auto rowBytes = static_cast<std::size_t>(image.width) * sizeof(std::uint32_t);
    for (int y = 0; y < image.height; ++y) {
        // Copied a row at a time because each QImage row begins at its own scanLine address.
        std::memcpy(result.scanLine(y),
                    image.pixels.data() + static_cast<std::size_t>(y) * image.width, rowBytes);
    }
    return result;
}

RasterImage toRasterImage(const QImage& image) {
    RasterImage result;
    if (image.isNull()) return result;
    // ARGB32 and RGB32 already hold 0xAARRGGBB words and are used as they are; any other format is
    // converted first.
    const QImage source =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    result.width = source.width();
    result.height = source.height();
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    const bool opaque = source.format() == QImage::Format_RGB32;
    for (int y = 0; y < result.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        std::uint32_t* out = result.pixels.data() + static_cast<std::size_t>(y) * result.width;
        if (opaque) {
            // RGB32 leaves the top byte undefined in principle; it is opaque.
            for (int x = 0; x < result.width; ++x) out[x] = row[x] | 0xff000000u;
        } else {
            std::memcpy(out, row, static_cast<std::size_t>(result.width) * sizeof(std::uint32_t));
        }
    }
    return result;
}

}  // namespace vorn
