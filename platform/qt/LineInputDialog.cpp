#include "platform/qt/LineInputDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/CaptionRoom.h"

namespace vorn {

LineInputDialog::LineInputDialog(const QString& title, const QString& prompt,
                                 const QString& defaultText, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(defaultText, this)) {
    setWindowTitle(title);
    auto* label = new QLabel(prompt, this);
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    edit_->setMinimumWidth(std::max(240, captionRoom(*this)));
    edit_->selectAll();
    edit_->setFocus();
}

QString LineInputDialog::text() const { return edit_->text(); }

void LineInputDialog::accept() {
    if (check_ && !check_(edit_->text())) {
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace vorn
