/*
 * Builds the one-line prompt dialog around a single layout that addOption later inserts a check
 * box into, and lets an optional check veto OK.
 */
#include "platform/qt/LineInputDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/CaptionRoom.h"

namespace vorn {

LineInputDialog::LineInputDialog(const QString& title, const QString& prompt,
                                 const QString& defaultText, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(defaultText, this)), layout_(new QVBoxLayout(this)) {
    setWindowTitle(title);
    auto* label = new QLabel(prompt, this);
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout_->addWidget(label);
    layout_->addWidget(edit_);
    layout_->addWidget(buttons);
    layout_->setSizeConstraint(QLayout::SetFixedSize);

    // At least 240 pixels wide, or wider when captionRoom asks for more.
    edit_->setMinimumWidth(std::max(240, captionRoom(*this)));
    edit_->selectAll();
    edit_->setFocus();
}

QString LineInputDialog::text() const { return edit_->text(); }

void LineInputDialog::addOption(const QString& label, bool checked) {
    // The box is made on the first call only; later calls relabel and reset the same box.
    if (option_ == nullptr) {
        option_ = new QCheckBox(this);
        // After the line edit, before the buttons.
        layout_->insertWidget(layout_->indexOf(edit_) + 1, option_);
    }
    option_->setText(label);
    option_->setChecked(checked);
}

bool LineInputDialog::optionChecked() const { return option_ != nullptr && option_->isChecked(); }

void LineInputDialog::accept() {
    // Without a check every text is taken; a refusal returns before QDialog::accept, so the dialog
    // stays open.
    if (check_ && !check_(edit_->text())) {
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace vorn
