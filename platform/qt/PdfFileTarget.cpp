/*
 * Renders a drawing into an in-memory PDF through QPdfWriter and QPainter, then writes the bytes
 * to the file in one call. Any failure before that returns without touching the file.
 */
#include "platform/qt/PdfFileTarget.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "model/SafeFile.h"
#include "platform/qt/QtCanvas.h"

namespace vorn {

namespace {
constexpr double kPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
}  // namespace

std::string writePdfFile(const std::string& path, int width, int height, const DrawCallback& draw) {
    if (width < 1 || height < 1) return "cannot write " + path + ": the picture has no area";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(kPixelsPerInch));
        // At 96 pixels and 72 points to the inch, a 960 x 480 picture gives a 720 x 360 point
        // page.
        const QSizeF points(width * kPointsPerInch / kPixelsPerInch,
                            height * kPointsPerInch / kPixelsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return "cannot write " + path + ": PDF drawing failed to start";
        }
        {
            // The canvas lives in its own scope so it is gone before painter.end().
            QtCanvas canvas(painter, kPixelsPerInch, kPixelsPerInch);
            if (draw) draw(canvas);
        }
        if (!painter.end()) return "cannot write " + path + ": PDF drawing failed";
    }
    // Read after the painter has ended and the writer's scope has closed.
    const QByteArray& bytes = buffer.data();
    return writeWholeFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace vorn
