/*
 * Carries annotation settings to and from the dialog's values, and shows them as four check boxes
 * and two edit fields. The constructor fills the controls from the text form of the values. OK
 * gathers the controls into an entry, lets readAnnotationDialog check it against the held values,
 * and only when it passes stores the result and closes. A refused entry keeps the dialog open with
 * the offending field focused and selected.
 */
#include "apps/shell/AnnotationDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "apps/shell/DialogWidgets.h"
#include "platform/Prompter.h"

namespace vorn::shell {

// Copies the six settings the dialog shows; storeAnnotationDialog copies the same six back.
AnnotationDialogValues annotationDialogValues(const AnnotationSettings& settings) {
    AnnotationDialogValues values;
    values.axes = settings.axes;
    values.colourLegend = settings.colourLegend;
    values.distanceScale = settings.distanceScale;
    values.scaleLength = settings.scaleLength;
    values.title = settings.title;
    values.titleText = settings.titleText;
    return values;
}

void storeAnnotationDialog(const AnnotationDialogValues& values, AnnotationSettings& settings) {
    settings.axes = values.axes;
    settings.colourLegend = values.colourLegend;
    settings.distanceScale = values.distanceScale;
    settings.scaleLength = values.scaleLength;
    settings.title = values.title;
    settings.titleText = values.titleText;
}

AnnotationDialog::AnnotationDialog(const AnnotationDialogValues& values, Prompter& user,
                                   QWidget* parent)
    : QDialog(parent), values_(values), user_(user) {
    setWindowTitle("Annotation Options");
    // The entry holds the text shown in the edit boxes, so the boxes start with the values' text
    // form.
    const AnnotationDialogEntry entry = annotationDialogEntry(values);
    axes_ = checkBox("Axes", entry.axes, this, "axes");
    legend_ = checkBox("Color Legend", entry.colourLegend, this, "colourLegend");
    scale_ = checkBox("Distance Scale", entry.distanceScale, this, "distanceScale");
    scaleLength_ = editBox(entry.scaleLength, "scaleLength", this);
    title_ = checkBox("Title", entry.title, this, "title");
    titleText_ = editBox(entry.titleText, "titleText", this);
    titleText_->setMinimumWidth(240);

    // The scale's length and the title's text sit beside their check boxes.
    auto* fields = new QGridLayout;
    fields->addWidget(axes_, 0, 0);
    fields->addWidget(legend_, 1, 0);
    fields->addWidget(scale_, 2, 0);
    fields->addWidget(scaleLength_, 2, 1);
    fields->addWidget(title_, 3, 0);
    fields->addWidget(titleText_, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // The dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

AnnotationDialogEntry AnnotationDialog::entered() const {
    AnnotationDialogEntry entry;
    entry.axes = axes_->isChecked();
    entry.colourLegend = legend_->isChecked();
    entry.distanceScale = scale_->isChecked();
    entry.scaleLength = scaleLength_->text().toStdString();
    entry.title = title_->isChecked();
    entry.titleText = titleText_->text().toStdString();
    return entry;
}

void AnnotationDialog::accept() {
    // The held values go along with the entry for readAnnotationDialog to read against.
    const DialogReading<AnnotationDialogValues> reading = readAnnotationDialog(entered(), values_);
    if (reading.failure) {
        user_.message(reading.failure->message, Buttons::ok, MessageIcon::warning);
        // A failure naming the title control focuses the title text; every other failure focuses
        // the scale length.
        QLineEdit* field = reading.failure->control == kTitleControl ? titleText_ : scaleLength_;
        field->setFocus();
        field->selectAll();
        return;
    }
    // values_ changes only here, so a cancelled dialog keeps the values it was given.
    values_ = reading.values;
    QDialog::accept();
}

}  // namespace vorn::shell
