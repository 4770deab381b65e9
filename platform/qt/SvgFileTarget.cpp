#include "platform/qt/SvgFileTarget.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "model/SafeFile.h"
#include "platform/qt/QtCanvas.h"

namespace vorn {

namespace {
constexpr double kPixelsPerInch = 96.0;

// The generator states the size in millimetres, which readers convert at
// resolutions of their own; state it in pixels so that every reader shows the
// picture at the size it was drawn.
QByteArray withPixelSize(QByteArray svg, int width, int height) {
    static const QRegularExpression size(R"(<svg width="[^"]*" height="[^"]*")");
    const QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = size.match(text);
    if (!match.hasMatch()) return svg;
    QString fixed = text;
    fixed.replace(match.capturedStart(), match.capturedLength(),
                  QString(R"(<svg width="%1" height="%2")").arg(width).arg(height));
    return fixed.toUtf8();
}

}  // namespace

std::string writeSvgFile(const std::string& path, int width, int height, const DrawCallback& draw) {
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
    const QByteArray bytes = withPixelSize(buffer.data(), width, height);
    return writeWholeFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace vorn
