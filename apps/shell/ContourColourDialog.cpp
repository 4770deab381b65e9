/*
 * Shows and checks the editors' contour and colour settings. The view's settings become dialog
 * values, with opacity as a percentage and the automatic-range flag as radio index 0, and go back
 * the same way. The dialog fills its widgets from the text form of those values. On OK it reads
 * every widget back as text and hands it to readContourDialog together with the values it started
 * from. A refused reading keeps the dialog open and points the user at the field; an accepted one
 * replaces values_, which values() then returns.
 */
#include "apps/shell/ContourColourDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/shell/DialogWidgets.h"
#include "platform/Prompter.h"
#include "platform/qt/CaptionRoom.h"

namespace vorn::shell {

ContourDialogValues contourDialogValues(const ContourColourSettings& settings) {
    ContourDialogValues values;
    values.contourParameter = settings.contourParameter;
    values.contourInterval = settings.contourInterval;
    values.colourParameter = settings.colourParameter;
    // The range radio buttons are numbered Automatic 0 and Minimum 1, so the flag maps to index 0
    // when on and 1 when off.
    values.userRange = settings.automaticRange ? 0 : 1;
    values.minimum = settings.userMinimum;
    values.maximum = settings.userMaximum;
    values.opacityPercent = opacityPercent(settings.opacity);
    return values;
}

void storeContourDialog(const ContourDialogValues& values, ContourColourSettings& settings) {
    settings.contourParameter = values.contourParameter;
    settings.contourInterval = values.contourInterval;
    settings.colourParameter = values.colourParameter;
    // Any index but 0 counts as a user range, so Minimum's 1 clears the flag.
    settings.automaticRange = values.userRange == 0;
    settings.userMinimum = values.minimum;
    settings.userMaximum = values.maximum;
    settings.opacity = storedOpacity(values.opacityPercent);
}

ContourColourDialog::ContourColourDialog(EditorKind kind, const ContourDialogValues& values,
                                         Prompter& user, QWidget* parent)
    : QDialog(parent), values_(values), user_(user) {
    // Only the ice editor gets "Colour" spellings and ice parameters; every other kind gets the
    // bed's texts.
    const bool ice = kind == EditorKind::Ice;
    setWindowTitle(ice ? "Contour and Colour Dialog" : "Contour and Color Dialog");
    // Boxes are filled from the text form of the values, the same form entered() returns for
    // checking.
    const ContourDialogEntry entry = contourDialogEntry(values);
    const QStringList parameters =
        ice ? QStringList{"Nothing", "Ice Thickness", "Ice Roughness Height"}
            : QStringList{"Nothing", "Bed Elevation", "Bed Roughness"};

    auto* contourBox = new QGroupBox("Contour", this);
    contour_ = radioGroup(contourBox, parameters, entry.contourParameter);
    interval_ = editBox(entry.contourInterval, "contourInterval", contourBox);
    auto* intervalLabel = new QLabel("Contour Interval", contourBox);
    intervalLabel->setBuddy(interval_);
    auto* intervalRow = new QFormLayout;
    intervalRow->addRow(intervalLabel, interval_);
    stacked(contourBox, contour_)->addLayout(intervalRow);

    auto* colourBox = new QGroupBox(ice ? "Colour Shading" : "Color Shading", this);
    colour_ = radioGroup(colourBox, parameters, entry.colourParameter);
    stacked(colourBox, colour_);

    auto* rangeBox = new QGroupBox(ice ? "Colour Range" : "Color Range", this);
    // The second range choice is labelled Minimum and its box sits beside it, so choosing a user
    // range and typing its minimum share a row.
    range_ = radioGroup(rangeBox, {"Automatic", "Minimum"}, entry.userRange);
    minimum_ = editBox(entry.minimum, "minimum", rangeBox);
    maximum_ = editBox(entry.maximum, "maximum", rangeBox);
    auto* maximumLabel = new QLabel("Maximum", rangeBox);
    maximumLabel->setBuddy(maximum_);
    // The minimum's box sits beside its radio button, the maximum's below it.
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->addWidget(range_->button(0), 0, 0, 1, 2);
    rangeLayout->addWidget(range_->button(1), 1, 0);
    rangeLayout->addWidget(minimum_, 1, 1);
    rangeLayout->addWidget(maximumLabel, 2, 0);
    rangeLayout->addWidget(maximum_, 2, 1);

    opacity_ = editBox(entry.opacityPercent, "opacity", this);
    auto* opacityLabel = new QLabel(ice ? "Opaque Level:" : "Opaque Level (%)", this);
    opacityLabel->setBuddy(opacity_);
    auto* opacityRow = new QFormLayout;
    opacityRow->addRow(opacityLabel, opacity_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button row is at least the width captionRoom reports for this dialog, so the fixed-size
    // dialog is no narrower than that.
    buttons->setMinimumWidth(captionRoom(*this));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contourBox);
    layout->addWidget(colourBox);
    layout->addWidget(rangeBox);
    layout->addLayout(opacityRow);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ContourDialogEntry ContourColourDialog::entered() const {
    ContourDialogEntry entry;
    // checkedId gives the chosen radio's position, matching the numbering radioGroup gave the
    // buttons.
    entry.contourParameter = contour_->checkedId();
    entry.contourInterval = interval_->text().toStdString();
    entry.colourParameter = colour_->checkedId();
    entry.userRange = range_->checkedId();
    entry.minimum = minimum_->text().toStdString();
    entry.maximum = maximum_->text().toStdString();
    entry.opacityPercent = opacity_->text().toStdString();
    return entry;
}

// Maps a failure's control number to its box; any other control number gets null, so that failure
// is only reported.
QLineEdit* ContourColourDialog::fieldFor(int control) const {
    switch (control) {
        case kContourIntervalControl:
            return interval_;
        case kMinimumControl:
            return minimum_;
        case kMaximumControl:
            return maximum_;
        case kOpacityControl:
            return opacity_;
        default:
            return nullptr;
    }
}

void ContourColourDialog::accept() {
    // Every box is read before any is judged, and the values the dialog started with go in
    // alongside the text.
    const DialogReading<ContourDialogValues> reading = readContourDialog(entered(), values_);
    if (reading.failure) {
        user_.message(reading.failure->message, Buttons::ok, MessageIcon::warning);
        if (QLineEdit* field = fieldFor(reading.failure->control)) {
            field->setFocus();
            field->selectAll();
        }
        // Returning without QDialog::accept keeps the dialog open and values_ unchanged, so Cancel
        // after a refusal still yields the starting values.
        return;
    }
    values_ = reading.values;
    QDialog::accept();
}

}  // namespace vorn::shell
