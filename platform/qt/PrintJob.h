#pragma once
#include <QPrinter>
#include <functional>
#include <string>

#include "platform/Canvas.h"

class QWidget;

namespace vorn {

// Draws the picture on one printed page. The canvas covers the page's drawing
// rectangle (the paper less the printer's margins) at the printer's
// resolution; its size in twips is passed as the logical client rectangle,
// the height negative as logical y points up.
using PageDrawing = std::function<void(Canvas& canvas, int logicalWidth, int logicalHeight)>;

// Draws one page on a printer that is ready to print: empty on success, else
// why nothing was printed.
std::string printPage(QPrinter& printer, const PageDrawing& draw);

// A program's printing: the printer chosen and set up once is kept for every
// later print, preview and PDF, as the File menu's commands expect.
class PrintJob {
public:
    PrintJob();

    QPrinter& printer() { return printer_; }

    // "Print Setup...": the page setup dialog; false on Cancel.
    bool setup(QWidget* parent);
    // "Print...": the print dialog, then the page. Empty when printed or
    // cancelled, else why printing failed.
    std::string print(QWidget* parent, const PageDrawing& draw);
    // "Print Preview": the preview dialog, drawing its pages through `draw`.
    void preview(QWidget* parent, const PageDrawing& draw);
    // The page, with the printer's paper and margins, into a PDF file written
    // whole or not at all. Empty on success, else why it failed.
    std::string printToPdf(const std::string& path, const PageDrawing& draw);

private:
    QPrinter printer_;
};

}  // namespace vorn
