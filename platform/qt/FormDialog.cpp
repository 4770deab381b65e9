/*
 * Builds a dialog from a PromptForm and writes the typed numbers and box states back into its own
 * copy of the form, but only when OK succeeds. Edits and boxes are pushed in the form's order.
 * Index i of edits_ and boxes_ therefore pairs with index i of the form's numbers and checks, and
 * accept relies on that.
 */
#include "platform/qt/FormDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/CaptionRoom.h"

namespace vorn {

FormDialog::FormDialog(const PromptForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QString::fromStdString(form_.title));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    for (std::size_t i = 0; i < form_.numbers.size(); ++i) {
        const FormNumber& number = form_.numbers[i];
        auto* edit = new QLineEdit(QString::fromStdString(number.defaultText), this);
        edit->setObjectName(QStringLiteral("number%1").arg(i));
        edit->setMinimumWidth(100);
        auto* label = new QLabel(QString::fromStdString(number.label), this);
        label->setBuddy(edit);
        fields->addRow(label, edit);
        edits_.push_back(edit);
    }
    layout->addLayout(fields);
    for (std::size_t i = 0; i < form_.checks.size(); ++i) {
        const FormCheck& check = form_.checks[i];
        auto* box = new QCheckBox(QString::fromStdString(check.label), this);
        box->setObjectName(QStringLiteral("check%1").arg(i));
        box->setChecked(check.checked);
        layout->addWidget(box);
        boxes_.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog is held at its layout's size hint; the minimum width below comes from
    // captionRoom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(captionRoom(*this));

    if (!edits_.empty()) {
        // As the one-line input opens: typing replaces the first default.
        edits_.front()->selectAll();
        edits_.front()->setFocus();
    }
}

void FormDialog::accept() {
    // Values are gathered first and written only after every field has passed, so a refusal leaves
    // form_ exactly as it was.
    std::vector<double> values;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const std::string typed = edits_[i]->text().toStdString();
        if (const std::optional<std::string> refused = formNumberRefusal(form_.numbers[i], typed)) {
            if (refusal_) refusal_(QString::fromStdString(*refused));
            edits_[i]->setFocus();
            edits_[i]->selectAll();
            return;
        }
        // A text that was not refused but does not read as a number is stored as 0.
        values.push_back(formNumberIn(typed).value_or(0.0));
    }
    for (std::size_t i = 0; i < values.size(); ++i) form_.numbers[i].value = values[i];
    // Box states are copied only on OK; Cancel leaves the checks as the form came in.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        form_.checks[i].checked = boxes_[i]->isChecked();
    QDialog::accept();
}

}  // namespace vorn
