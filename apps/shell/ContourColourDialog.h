#pragma once
// The editors' contour and colour dialog: which parameter is contoured and at
// what interval, which is shaded, over which range and how opaque.
#include <QDialog>

#include "editors/DisplayDialogFields.h"
#include "render/EditorScene.h"

class QButtonGroup;
class QLineEdit;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

// The view's settings as the dialog edits them (opacity in per cent), and back.
ContourDialogValues contourDialogValues(const ContourColourSettings& settings);
void storeContourDialog(const ContourDialogValues& values, ContourColourSettings& settings);

class ContourColourDialog : public QDialog {
    Q_OBJECT

public:
    // A refused field is reported through `user`, which must outlive the dialog.
    ContourColourDialog(EditorKind kind, const ContourDialogValues& values, Prompter& user,
                        QWidget* parent = nullptr);

    // The values confirmed by OK; the ones given while the dialog was not confirmed.
    const ContourDialogValues& values() const { return values_; }

    // OK: every box is read and checked; the first refused one is reported and
    // takes the focus, and the dialog stays open.
    void accept() override;

private:
    ContourDialogEntry entered() const;
    QLineEdit* fieldFor(int control) const;

    ContourDialogValues values_;
    Prompter& user_;
    QButtonGroup* contour_;
    QButtonGroup* colour_;
    QButtonGroup* range_;
    QLineEdit* interval_;
    QLineEdit* minimum_;
    QLineEdit* maximum_;
    QLineEdit* opacity_;
};

}  // namespace vorn::shell
