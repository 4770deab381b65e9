#include "platform/qt/PrintJob.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <filesystem>
#include <system_error>

#include "model/SafeFile.h"
#include "platform/qt/QtCanvas.h"

namespace vorn {

std::string printPage(QPrinter& printer, const PageDrawing& draw) {
    QPainter painter;
    if (!painter.begin(&printer)) return "the printer could not start the page";
    {
        // The painter's origin is the drawing rectangle's top-left corner and
        // the printer's resolution is its dots per inch, as the canvas assumes.
        QtCanvas canvas(painter, printer.resolution(), printer.resolution());
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const CanvasPoint size = canvas.pixelsToTwips({page.width(), page.height()});
        if (draw) draw(canvas, size.x, size.y);
    }
    if (!painter.end()) return "the printer could not finish the page";
    return {};
}

PrintJob::PrintJob() : printer_(QPrinter::HighResolution) {}

bool PrintJob::setup(QWidget* parent) {
    QPageSetupDialog dialog(&printer_, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::string PrintJob::print(QWidget* parent, const PageDrawing& draw) {
    QPrintDialog dialog(&printer_, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    return printPage(printer_, draw);
}

void PrintJob::preview(QWidget* parent, const PageDrawing& draw) {
    QPrintPreviewDialog dialog(&printer_, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&draw](QPrinter* printer) { printPage(*printer, draw); });
    dialog.exec();
}

std::string PrintJob::printToPdf(const std::string& path, const PageDrawing& draw) {
    // The printer writes the PDF by name, so it writes the SafeFile's
    // temporary file (which the SafeFile itself leaves empty), and the commit
    // renames the finished file over the target.
    SafeFile file(path);
    if (!file.open()) return file.error();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setResolution(printer_.resolution());
    pdf.setPageLayout(printer_.pageLayout());
    pdf.setOutputFileName(QString::fromStdString(file.temporaryPath()));
    if (std::string error = printPage(pdf, draw); !error.empty()) {
        file.abandon();
        return "cannot write " + path + ": " + error;
    }
    std::error_code sizeError;
    if (std::filesystem::file_size(file.temporaryPath(), sizeError) == 0 || sizeError) {
        file.abandon();
        return "cannot write " + path + ": the PDF came out empty";
    }
    if (!file.commit()) return file.error();
    return {};
}

}  // namespace vorn
