/*
 * Carries out the program's prompts with Qt dialogs: message boxes, single-line input with an
 * optional check box or a validity check, forms, and open or save file choosers. Each call builds
 * a modal dialog over parent_, runs it with exec() and maps its result to the program's own types.
 * A cancelled dialog gives nullopt or false. Refusals raised while an input or form dialog is open
 * go through message() with parent_ pointed at that dialog for the moment, so the warning sits
 * over it; parent_ is put back afterwards.
 */
#include "platform/qt/QtPrompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <utility>

#include "platform/qt/FileDialogFilter.h"
#include "platform/qt/FormDialog.h"
#include "platform/qt/LineInputDialog.h"

namespace vorn {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// MessageIcon::none, and any value outside the listed ones, gets no icon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return QMessageBox::Information;
        case MessageIcon::warning:
            return QMessageBox::Warning;
        case MessageIcon::error:
            return QMessageBox::Critical;
        case MessageIcon::question:
            return QMessageBox::Question;
        case MessageIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

// Buttons::ok, and any value outside the listed ones, gives a single OK button.
QMessageBox::StandardButtons qtButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::okCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::yesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::yesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::ok:
            break;
    }
    return QMessageBox::Ok;
}

// The first button is the default, as the keyboard's Enter expects.
QMessageBox::StandardButton firstButton(Buttons buttons) {
    return buttons == Buttons::yesNo || buttons == Buttons::yesNoCancel ? QMessageBox::Yes
                                                                        : QMessageBox::Ok;
}

// A box closed without a button (Escape, the window's close box) answers as
// its way out does: Cancel where there is one, No for a Yes/No question.
Answer closedWithoutButton(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok:
            return Answer::ok;
        case Buttons::yesNo:
            return Answer::no;
        case Buttons::okCancel:
        case Buttons::yesNoCancel:
            break;
    }
    return Answer::cancel;
}

}  // namespace

// applicationTitle_ becomes the caption of every message asked with an empty caption.
QtPrompter::QtPrompter(std::string applicationTitle, QWidget* parent)
    : applicationTitle_(std::move(applicationTitle)), parent_(parent) {}

Answer QtPrompter::message(const std::string& text, Buttons buttons, MessageIcon icon,
                           const std::string& caption) {
    QMessageBox box(qtIcon(icon), qt(caption.empty() ? applicationTitle_ : caption), qt(text),
                    qtButtons(buttons), parent_);
    box.setDefaultButton(firstButton(buttons));
    // Escape answers No on Yes/No boxes, which have no Cancel button for it to take.
    if (buttons == Buttons::yesNo) box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::ok;
        case QMessageBox::Cancel:
            return Answer::cancel;
        case QMessageBox::Yes:
            return Answer::yes;
        case QMessageBox::No:
            return Answer::no;
        default:
            return closedWithoutButton(buttons);
    }
}

std::optional<std::string> QtPrompter::inputLine(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& defaultText) {
    LineInputDialog dialog(qt(title), qt(prompt), qt(defaultText), parent_);
    // Cancel gives nullopt, so an empty string means an empty line was accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.text().toStdString();
}

std::optional<std::string> QtPrompter::inputLineWithOption(const std::string& title,
                                                           const std::string& prompt,
                                                           const std::string& defaultText,
                                                           const std::string& option,
                                                           bool& checked) {
    LineInputDialog dialog(qt(title), qt(prompt), qt(defaultText), parent_);
    // The check box starts in the caller's state; checked is written back only when the dialog is
    // accepted.
    dialog.addOption(qt(option), checked);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    checked = dialog.optionChecked();
    return dialog.text().toStdString();
}

std::optional<std::string> QtPrompter::inputCheckedLine(const std::string& title,
                                                        const std::string& prompt,
                                                        const std::string& defaultText,
                                                        const LineCheck& check) {
    LineInputDialog dialog(qt(title), qt(prompt), qt(defaultText), parent_);
    // check answers with a refusal message or nothing, and the lambda returns true only when there
    // is none. check and dialog are captured by reference, which holds while exec() runs below.
    dialog.setCheck([this, &check, &dialog](const QString& typed) {
        const std::optional<std::string> refusal = check(typed.toStdString());
        if (refusal) {
            // Over the input dialog, which stays open behind the message.
            const QPointer<QWidget> owner = parent_;
            parent_ = &dialog;
            message(*refusal, Buttons::ok, MessageIcon::warning);
            parent_ = owner;
        }
        return !refusal;
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.text().toStdString();
}

bool QtPrompter::askForm(PromptForm& form) {
    FormDialog dialog(form, parent_);
    dialog.setRefusal([this, &dialog](const QString& refused) {
        // Over the form, which stays open behind the message.
        const QPointer<QWidget> owner = parent_;
        parent_ = &dialog;
        message(refused.toStdString(), Buttons::ok, MessageIcon::warning);
        parent_ = owner;
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    // The form is copied back only on acceptance, so Cancel leaves the caller's form untouched.
    form = dialog.form();
    return true;
}

std::optional<std::string> QtPrompter::openFile(const FileChoice& choice) {
    return askForFile(choice, false);
}

std::optional<std::string> QtPrompter::saveFile(const FileChoice& choice) {
    return askForFile(choice, true);
}

std::optional<std::string> QtPrompter::askForFile(const FileChoice& choice, bool save) {
    QFileDialog dialog(parent_);
    // Qt's own file dialog is used instead of the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(choice.title.empty()
                              ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                              : qt(choice.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening needs an existing file; saving accepts any name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& filter : qtNameFilters(choice.filter)) filters << qt(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // The dialog appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(qt(suffixWithoutDot(choice.defaultExtension)));
    if (!choice.initialName.empty()) {
        const QFileInfo initial(qt(choice.initialName));
        // A relative initial name only preselects the file name; an absolute one also opens its
        // folder.
        if (initial.isAbsolute()) dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection is treated as cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front().toStdString();
}

}  // namespace vorn
