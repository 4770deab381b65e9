#pragma once
// Mesh Quality: the figures of a mesh's quality report, its QI histogram as
// bars, and its ten worst triangles in a list; clicking one shows it in the
// view.
#include <QDialog>
#include <functional>

#include "meshgen/QualityReport.h"

class QFormLayout;
class QLabel;
class QTreeWidget;

namespace vorn::shell {

class QualityHistogram;

class QualityReportDialog : public QDialog {
    Q_OBJECT

public:
    // `show` is called with the triangle the user clicked or activated in the list.
    QualityReportDialog(const QualityReport& report, std::function<void(const RatedTriangle&)> show,
                        QWidget* parent = nullptr);

    // The text shown for a figure ("elements", "minimumQI", ...); empty for an unknown name.
    QString figure(const QString& name) const;
    QTreeWidget* worstList() const { return worst_; }
    QualityHistogram* histogram() const { return histogram_; }

private:
    void addFigure(QFormLayout* form, const QString& name, const QString& label,
                   const QString& text);

    QualityReport report_;
    std::function<void(const RatedTriangle&)> show_;
    QTreeWidget* worst_ = nullptr;
    QualityHistogram* histogram_ = nullptr;
};

}  // namespace vorn::shell
