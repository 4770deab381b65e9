/*
 * Builds the extent-and-spacing dialog as five labelled line edits, filled from
 * gridFieldTexts(values) in the order of kGridFieldControls. On OK, every text goes through
 * readGridFields, and the optional check_ runs only when all five are numbers. The first failure
 * is shown as a warning and focuses the box whose control id it names; success stores the values
 * and closes. askGridFieldsInDialog runs the dialog modally and gives nullopt unless it was
 * accepted.
 */
#include "apps/shell/GridDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Prompter.h"
#include "platform/qt/CaptionRoom.h"

namespace vorn::shell {

namespace {

// Labels and object names of the five boxes, in the order of kGridFieldControls.
constexpr std::array<const char*, 5> kLabels{"x1", "y1", "x2", "y2", "Point spacing"};
// Object names match the labels except for the spacing box, whose label is "Point spacing".
constexpr std::array<const char*, 5> kNames{"x1", "y1", "x2", "y2", "spacing"};

}  // namespace

GridDialog::GridDialog(const GridFieldValues& values, Prompter& user, GridFieldsCheck check,
                       QWidget* parent)
    : QDialog(parent), values_(values), user_(user), check_(std::move(check)) {
    setWindowTitle("Define Extend and Spacing");
    const GridFieldTexts texts = gridFieldTexts(values);
    auto* form = new QFormLayout;
    // fields_, kLabels, kNames and the texts all have five entries, so one index pairs them.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(QString::fromStdString(texts[i]), this);
        fields_[i]->setObjectName(QString::fromLatin1(kNames[i]));
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
        label->setBuddy(fields_[i]);
        form->addRow(label, fields_[i]);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button row is held at least as wide as captionRoom gives for this dialog, which also
    // widens the fixed-size dialog.
    buttons->setMinimumWidth(captionRoom(*this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Maps a failure's control id to its box by position in kGridFieldControls; null for an id that is
// not one of the five, in which case accept still reports the failure but moves no focus.
QLineEdit* GridDialog::fieldFor(int control) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (kGridFieldControls[i] == control) return fields_[i];
    return nullptr;
}

void GridDialog::accept() {
    GridFieldTexts entered;
    for (std::size_t i = 0; i < fields_.size(); ++i) entered[i] = fields_[i]->text().toStdString();
    const DialogReading<GridFieldValues> reading = readGridFields(entered, values_);
    std::optional<FieldFailure> failure = reading.failure;
    // An empty check_ is skipped, so then every set of numbers is taken.
    if (!failure && check_) failure = check_(reading.values);
    if (failure) {
        user_.message(failure->message, Buttons::ok, MessageIcon::warning);
        if (QLineEdit* field = fieldFor(failure->control)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    // values_ changes only here, so after Cancel values() still gives the values the dialog was
    // built with.
    values_ = reading.values;
    QDialog::accept();
}

std::optional<GridFieldValues> askGridFieldsInDialog(QWidget* parent, Prompter& user,
                                                     const GridFieldValues& shown,
                                                     const GridFieldsCheck& check) {
    GridDialog dialog(shown, user, check, parent);
    // Any result other than Accepted, such as Cancel or Escape, gives nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.values();
}

}  // namespace vorn::shell
