#pragma once
// The editors' annotation dialog: axes, colour legend, distance scale and
// title, each switched on or off, with the scale's length and the title's text.
#include <QDialog>

#include "editors/DisplayDialogFields.h"
#include "render/EditorScene.h"

class QCheckBox;
class QLineEdit;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

AnnotationDialogValues annotationDialogValues(const AnnotationSettings& settings);
void storeAnnotationDialog(const AnnotationDialogValues& values, AnnotationSettings& settings);

class AnnotationDialog : public QDialog {
    Q_OBJECT

public:
    // A refused field is reported through `user`, which must outlive the dialog.
    AnnotationDialog(const AnnotationDialogValues& values, Prompter& user,
                     QWidget* parent = nullptr);

    // The values confirmed by OK; the ones given while the dialog was not confirmed.
    const AnnotationDialogValues& values() const { return values_; }

    // OK: the scale length and the title are read and checked; the first
    // refused one is reported and takes the focus, and the dialog stays open.
    void accept() override;

private:
    AnnotationDialogEntry entered() const;

    AnnotationDialogValues values_;
    Prompter& user_;
    QCheckBox* axes_;
    QCheckBox* legend_;
    QCheckBox* scale_;
    QCheckBox* title_;
    QLineEdit* scaleLength_;
    QLineEdit* titleText_;
};

}  // namespace vorn::shell
