#include "platform/qt/SvgFileTarget.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "model/SafeFile.h"
#include "platform/qt/QtCanvas.h"

namespace vorn {

namespace {
constexpr double kPixelsPerInch = 96.0;
}

std::string writeSvgFile(const std::string& path, int width, int height,
                         const DrawCallback& draw) {
    if (width < 1 || height < 1) return "cannot write " + path + ": the picture has no area";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(static_cast<int>(kPixelsPerInch));
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    QPainter painter;
    if (!painter.begin(&generator)) return "cannot write " + path + ": SVG drawing failed to start";
    {
        QtCanvas canvas(painter, kPixelsPerInch, kPixelsPerInch);
        if (draw) draw(canvas);
    }
    if (!painter.end()) return "cannot write " + path + ": SVG drawing failed";
    const QByteArray& bytes = buffer.data();
    return writeWholeFile(path, std::string_view(bytes.constData(),
                                                 static_cast<std::size_t>(bytes.size())));
}

}  // namespace vorn
