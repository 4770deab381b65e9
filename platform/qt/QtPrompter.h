#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/Prompter.h"

namespace vorn {

// Answers a document's questions with the desktop's modal dialogs, centred
// on the parent widget (the main window): message boxes, the one-line input
// dialog and Qt's own file dialogs (the same on every desktop, so that a
// default extension and the question before replacing a file behave alike
// everywhere).
class QtPrompter : public Prompter {
public:
    // `applicationTitle` is the caption of messages given none.
    explicit QtPrompter(std::string applicationTitle, QWidget* parent = nullptr);

    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const std::string& text, Buttons buttons = Buttons::ok,
                   MessageIcon icon = MessageIcon::none, const std::string& caption = {}) override;
    std::optional<std::string> inputLine(const std::string& title, const std::string& prompt,
                                         const std::string& defaultText) override;
    // The input dialog with the check box between the line and its buttons.
    std::optional<std::string> inputLineWithOption(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& defaultText,
                                                   const std::string& option,
                                                   bool& checked) override;
    // The input dialog stays open on a refused text: the check's message is
    // shown over it and the edit box takes the focus again.
    std::optional<std::string> inputCheckedLine(const std::string& title, const std::string& prompt,
                                                const std::string& defaultText,
                                                const LineCheck& check) override;
    // The form in one dialog, which stays open on a number out of range: the
    // refusal is shown over it and the field takes the focus again.
    bool askForm(PromptForm& form) override;
    // Only an existing file is accepted.
    std::optional<std::string> openFile(const FileChoice& choice) override;
    // A name typed without an extension gets the default one; an existing
    // file is replaced only after the user agreed.
    std::optional<std::string> saveFile(const FileChoice& choice) override;

private:
    std::optional<std::string> askForFile(const FileChoice& choice, bool save);

    std::string applicationTitle_;
    QPointer<QWidget> parent_;
};

}  // namespace vorn
