#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "platform/PromptForm.h"

class QCheckBox;
class QLineEdit;

namespace vorn {

// A form as one dialog: the title as the caption, a labelled edit box for each
// number (object names "number0", "number1", ...) with its default text,
// a check box for each choice ("check0", ...), OK and Cancel. OK takes the
// form only when every number is in its field's range; the first one refused
// is reported through the refusal callback and takes the focus, and the dialog
// stays open.
class FormDialog : public QDialog {
public:
    // Tells the user why a text was refused; the dialog is open behind it.
    using Refusal = std::function<void(const QString&)>;

    explicit FormDialog(const PromptForm& form, QWidget* parent = nullptr);

    void setRefusal(Refusal refusal) { refusal_ = std::move(refusal); }
    // The form as the dialog was left: the numbers taken at OK, the boxes' states.
    const PromptForm& form() const { return form_; }

    void accept() override;

private:
    PromptForm form_;
    std::vector<QLineEdit*> edits_;
    std::vector<QCheckBox*> boxes_;
    Refusal refusal_;
};

}  // namespace vorn
