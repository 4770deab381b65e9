#pragma once
// The editors' roughness converter: Manning's n to the roughness height ks
// and back, for a hydraulic radius. A calculator only: it changes no document.
#include <QDialog>

#include "editors/RoughnessConverter.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

// CKsCalculatorDlg. Modal, without OK or Cancel: "Calculate" shows the result
// and keeps the dialog open; Escape, Enter and the close box close it.
class RoughnessConverterDialog : public QDialog {
    Q_OBJECT

public:
    // A refused box is reported through `user`, which must outlive the dialog.
    // The bed editor's dialog checks R to lie in 0 to 1e9, the ice editor's not.
    RoughnessConverterDialog(TopoEditor editor, Prompter& user, QWidget* parent = nullptr);

    RoughnessInput selection() const;
    // "Calculate": R and X read with their checks, then Y shown; a refused box
    // is reported and takes the focus, and Y stays as it was.
    void calculate();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLabels();
    QLineEdit* fieldFor(int control) const;

    TopoEditor editor_;
    Prompter& user_;
    QLineEdit* radius_;
    QComboBox* input_;
    QLineEdit* value_;
    QLabel* inputUnit_;
    QPushButton* calculate_;
    QLabel* resultLabel_;
    QLineEdit* result_;
    QLabel* resultUnit_;
};

}  // namespace vorn::shell
