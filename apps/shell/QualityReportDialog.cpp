/*
 * Builds a window over its own copy of a QualityReport: a form of labelled figures, the histogram
 * widget fed the report's counts, and a list of the report's worst triangles. Each figure's label
 * carries the object name given to addFigure, and figure() finds the text again by that name.
 * Clicking or activating a row hands the entry at that position in the stored report's worst list
 * to the show callback, so the rows must keep the order of report_.worst. The only button is
 * Close, which rejects the dialog.
 */
#include "apps/shell/QualityReportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "apps/shell/QualityHistogram.h"

namespace vorn::shell {

namespace {

// Fixed-point text with the given number of decimals, so 0.5 with 4 decimals reads 0.5000.
QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

QualityReportDialog::QualityReportDialog(const QualityReport& report,
                                         std::function<void(const RatedTriangle&)> show,
                                         QWidget* parent)
    : QDialog(parent), report_(report), show_(std::move(show)) {
    setWindowTitle("Mesh Quality");
    const QualityReport& r = report_;

    auto* form = new QFormLayout;
    addFigure(form, "elements", "Elements", QString::number(r.elements));
    addFigure(form, "nodes", "Nodes", QString::number(r.nodes));
    addFigure(form, "minimumQI", "Minimum QI", fixed(r.minimumQI, 4));
    addFigure(form, "meanQI", "Mean QI", fixed(r.meanQI, 4));
    addFigure(form, "percentile5QI", "5th percentile QI", fixed(r.percentile5QI, 4));
    addFigure(form, "percentile25QI", "25th percentile QI", fixed(r.percentile25QI, 4));
    addFigure(form, "medianQI", "Median QI", fixed(r.medianQI, 4));
    // QChar(0xB0) is the degree sign appended to both angles.
    addFigure(form, "smallestAngle", "Smallest angle", fixed(r.smallestAngle, 2) + QChar(0xB0));
    addFigure(form, "largestAngle", "Largest angle", fixed(r.largestAngle, 2) + QChar(0xB0));
    // A first triangle number of 0 is read as no rated pair of neighbours, and the figure then
    // says none instead of a ratio with triangle numbers.
    addFigure(form, "largestAreaRatio", "Largest area ratio of neighbours",
              r.areaRatioTriangles[0] == 0 ? QString("none")
                                           : QString("%1 (triangles %2 and %3)")
                                                 .arg(fixed(r.largestAreaRatio, 3))
                                                 .arg(r.areaRatioTriangles[0])
                                                 .arg(r.areaRatioTriangles[1]));
    addFigure(form, "band", "Band of the node numbering", QString::number(r.band));

    histogram_ = new QualityHistogram(this);
    histogram_->setCounts(r.histogram);
    auto* histogramBox = new QGroupBox("QI histogram", this);
    (new QVBoxLayout(histogramBox))->addWidget(histogram_);

    worst_ = new QTreeWidget(this);
    worst_->setObjectName("worst");
    worst_->setRootIsDecorated(false);
    worst_->setHeaderLabels({"Triangle", "QI", "x", "y"});
    // One row for each entry of r.worst, in the same order; the click handler relies on this when
    // it maps a row index back into report_.worst.
    for (const RatedTriangle& t : r.worst) {
        auto* item = new QTreeWidgetItem(worst_, {QString::number(t.number), fixed(t.qi, 4),
                                                  fixed(t.centroidX, 3), fixed(t.centroidY, 3)});
        for (int column = 0; column < 4; ++column) item->setTextAlignment(column, Qt::AlignRight);
    }
    worst_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wide enough for every column without scrolling sideways.
    worst_->setMinimumWidth(worst_->header()->length() + 2 * worst_->frameWidth() +
                            worst_->verticalScrollBar()->sizeHint().width());
    worst_->setToolTip("Click a triangle to show it in the view");
    // Rows are top-level items only, so the row index is the position in report_.worst. A negative
    // index, for an item not in the list, and an empty show_ are both skipped.
    const auto showItem = [this](QTreeWidgetItem* item) {
        const int row = worst_->indexOfTopLevelItem(item);
        if (row >= 0 && show_) show_(report_.worst[static_cast<std::size_t>(row)]);
    };
    // Both signals lead to the same handler, so a mouse click and keyboard activation of a row
    // show the triangle alike.
    connect(worst_, &QTreeWidget::itemClicked, this, showItem);
    connect(worst_, &QTreeWidget::itemActivated, this, showItem);
    auto* worstBox = new QGroupBox("Worst triangles", this);
    (new QVBoxLayout(worstBox))->addWidget(worst_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(histogramBox, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(worstBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

// Each label is a child of the dialog and can be selected with the mouse, so a figure can be
// copied. Its object name is the key that figure() searches for.
void QualityReportDialog::addFigure(QFormLayout* form, const QString& name, const QString& label,
                                    const QString& text) {
    auto* value = new QLabel(text, this);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label, value);
}

QString QualityReportDialog::figure(const QString& name) const {
    // findChild searches all descendants of the dialog, so the labels are found although they sit
    // in a form layout; the first label with a matching name wins.
    const auto* value = findChild<QLabel*>(name);
    return value != nullptr ? value->text() : QString();
}

}  // namespace vorn::shell
