#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <utility>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace vorn {

// The one-line input dialog the commands ask their single values with: the
// title as the caption, the prompt above a line edit that starts with the
// default text selected (typing replaces it), OK and Cancel.
class LineInputDialog : public QDialog {
public:
    // Judges the text at OK: true takes it; false refuses it, after the check
    // has told the user why.
    using Check = std::function<bool(const QString&)>;

    LineInputDialog(const QString& title, const QString& prompt, const QString& defaultText,
                    QWidget* parent = nullptr);

    QString text() const;
    // A check box labelled `label` between the line edit and the buttons.
    void addOption(const QString& label, bool checked);
    // The check box's state; false without one.
    bool optionChecked() const;
    // With a check, a refused text keeps the dialog open, the edit box focused
    // and holding the text as typed, selected so that typing replaces it.
    void setCheck(Check check) { check_ = std::move(check); }

    void accept() override;

private:
    QLineEdit* edit_;
    QVBoxLayout* layout_;
    QCheckBox* option_ = nullptr;
    Check check_;
};

}  // namespace vorn
