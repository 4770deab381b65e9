#pragma once
// The small widgets the programs' dialogs are made of. Edit boxes and check
// boxes carry an object name, by which tests find them.
#include <QString>
#include <QStringList>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vorn::shell {

QLineEdit* editBox(const QString& text, const char* name, QWidget* parent);
inline QLineEdit* editBox(const std::string& text, const char* name, QWidget* parent) {
    return editBox(QString::fromStdString(text), name, parent);
}

QCheckBox* checkBox(const QString& label, bool on, QWidget* parent, const char* name = nullptr);

// Radio buttons in `box`, numbered by their position, `checked` on; the
// caller lays them out, or stacks them with stacked().
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& labels, int checked);

// The buttons of `group` one below the other as `box`'s layout, which further
// rows may be added to.
QVBoxLayout* stacked(QGroupBox* box, QButtonGroup* group);

}  // namespace vorn::shell
