/*
 * Picks an encoder from the path's extension, encodes the QImage into a memory buffer and passes
 * the bytes to writeWholeFile, so every refusal and every encoder failure returns before the file
 * is touched. The RasterImage overload only converts and delegates.
 */
#include "platform/qt/RasterFileWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/SafeFile.h"
#include "platform/qt/RasterImageConversion.h"

namespace vorn {

namespace {

// "Plan.JPG" gives ".JPG", then "JPG" without the dot, then "jpg"; a path with no extension gives
// an empty string.
std::string lowerCaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);  // the dot
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The encoder's format name for an extension, empty when there is none.
QByteArray formatFor(const std::string& extension) {
    if (extension == "png") return "png";
    if (extension == "jpg" || extension == "jpeg") return "jpeg";
    if (extension == "bmp") return "bmp";
    if (extension == "tif" || extension == "tiff") return "tiff";
    return {};
}

}  // namespace

std::string writeRasterFile(const std::string& path, const QImage& image) {
    const std::string extension = lowerCaseExtension(path);
    const QByteArray format = formatFor(extension);
    // Checked against the encoders present at run time, so "tif" is refused where no TIFF writer
    // is installed.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        return "cannot write " + path + ": unknown image type \"" + extension +
               "\" (use png, jpg, jpeg or bmp)";
    }
    if (image.isNull()) return "cannot write " + path + ": the picture is empty";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        return "cannot write " + path + ": " + writer.errorString().toStdString();
    }
    const QByteArray& bytes = buffer.data();
    return writeWholeFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// A RasterImage with fewer pixels than width times height converts to a null QImage, so this
// reports an empty picture.
std::string writeRasterFile(const std::string& path, const RasterImage& image) {
    return writeRasterFile(path, toQImage(image));
}

}  // namespace vorn
