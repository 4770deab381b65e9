/*
 * Decodes an image file with Qt's readers into a single RGB32 or ARGB32 QImage and wraps it as a
 * Photo. openImagePhoto checks the pixel count before and after decoding and converts other
 * layouts once. It then hands the image to ImagePhoto. For large images, ImagePhoto also builds a
 * halved copy through a Reducer. It serves full-size samples straight from the image's scan lines.
 */
#include "platform/qt/ImagePhoto.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

// 2^28 pixels at four bytes each is 1024 MB, which the 1100 MB reader limit below leaves room for.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// The decoded image itself, in the 0xAARRGGBB layout the canvas takes.
class ImagePhoto : public Photo {
public:
    explicit ImagePhoto(QImage image)
        : Photo(image.width(), image.height()), image_(std::move(image)) {
        // An image whose longer side is at most kSmallPhotoSide gets no reduced copy.
        if (std::max(width(), height()) <= kSmallPhotoSide) return;
        Reducer reducer(width(), height(), 2);
        for (int y = 0; y < height(); ++y) reducer.addRow(row(y));
        keepReduced(reducer.take(), 2);
    }

protected:
    RasterImage sampleFullSize(PixelArea area, int step) const override {
        RasterImage out;
        // Rounds up: a width of 10 at step 3 gives 4 samples, at x = left, left + 3, left + 6 and
        // left + 9.
        out.width = (area.width() + step - 1) / step;
        out.height = (area.height() + step - 1) / step;
        out.pixels.resize(static_cast<std::size_t>(out.width) *
                          static_cast<std::size_t>(out.height));
        std::uint32_t* to = out.pixels.data();
        for (int j = 0; j < out.height; ++j) {
            const std::uint32_t* from = row(area.top + j * step);
            for (int i = 0, x = area.left; i < out.width; ++i, x += step) *to++ = from[x];
        }
        return out;
    }
    std::size_t fullSizeBytes() const override {
        return static_cast<std::size_t>(image_.sizeInBytes());
    }

private:
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    }
    QImage image_;
};

}  // namespace

ImagePhotoOpening openImagePhoto(const std::string& path) {
    const QString name = QString::fromStdString(path);
    const std::string failure = "cannot read the image " + path + ": ";
    // The toolkit's own limit (256 MB) would refuse a large aerial photograph;
    // the pixel count below is the limit that counts here.
    if (QImageReader::allocationLimit() < 1100) QImageReader::setAllocationLimit(1100);
    QImageReader reader(name);
    reader.setAutoTransform(false);
    // The header size may be invalid when the format cannot tell it without decoding; the check
    // after read covers that case.
    const QSize size = reader.size();
    if (size.isValid() && std::int64_t{size.width()} * size.height() > kMaxPixels)
        return {nullptr, failure + "it is larger than " + std::to_string(kMaxPixels) + " pixels"};
    QImage image = reader.read();
    if (image.isNull()) return {nullptr, failure + reader.errorString().toStdString()};
    if (std::int64_t{image.width()} * image.height() > kMaxPixels)
        return {nullptr, failure + "it is larger than " + std::to_string(kMaxPixels) + " pixels"};
    // RGB32 is 0xFFRRGGBB already; other layouts are converted once.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    if (image.isNull()) return {nullptr, failure + "out of memory"};
    return {std::make_shared<ImagePhoto>(std::move(image)), {}};
}

}  // namespace vorn
