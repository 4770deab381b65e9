/*
 * Makes the dialogs' edit boxes, check boxes and radio groups, each owned by the given parent or
 * group box.
 */
#include "apps/shell/DialogWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorn::shell {

QLineEdit* editBox(const QString& text, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* checkBox(const QString& label, bool on, QWidget* parent, const char* name) {
    auto* box = new QCheckBox(label, parent);
    if (name != nullptr) box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
}

QButtonGroup* radioGroup(QGroupBox* box, const QStringList& labels, int checked) {
    auto* group = new QButtonGroup(box);
    // Each button's id is its index in `labels`, so checkedId later reads back the position of the
    // chosen label.
    for (int id = 0; id < labels.size(); ++id)
        group->addButton(new QRadioButton(labels[id], box), id);
    // A `checked` outside 0 to labels.size() - 1 finds no button, leaving every button unchecked.
    if (QAbstractButton* button = group->button(checked)) button->setChecked(true);
    return group;
}

QVBoxLayout* stacked(QGroupBox* box, QButtonGroup* group) {
    auto* layout = new QVBoxLayout(box);
    for (QAbstractButton* button : group->buttons()) layout->addWidget(button);
    return layout;
}

}  // namespace vorn::shell
