#pragma once
// Answers the desktop prompter's own dialogs (its message boxes and its
// one-line input) as a person would, recording what they showed.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QtTest/QTest>
#include <optional>

#include "tests/platform/qt/ModalDialogs.h"

namespace vorn::testing {

// What a message box showed, and how the test closed it.
struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

// Records the box, then clicks `click`, or presses `key` when no button is
// given. Any other modal widget is closed, so that the code under test goes on.
inline ModalAnswer answerBox(SeenBox& seen, QMessageBox::StandardButton click,
                             Qt::Key key = Qt::Key_unknown, QWidget* notThis = nullptr) {
    return ModalAnswer(
        [&seen, click, key](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                modal->close();
                return;
            }
            seen = {true,
                    box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->standardButtons(),
                    box->defaultButton() ? box->standardButton(box->defaultButton())
                                         : QMessageBox::NoButton,
                    box->parentWidget()};
            if (click != QMessageBox::NoButton) {
                QTest::mouseClick(box->button(click), Qt::LeftButton);
            } else {
                QTest::keyClick(box, key);
            }
        },
        notThis);
}

// The widgets of the one-line input dialog.
struct LineInputParts {
    QLineEdit* edit = nullptr;
    QLabel* label = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

// The parts of `dialog` when it is the one-line input; otherwise nothing, and
// the unexpected dialog is closed so that the code under test goes on.
inline std::optional<LineInputParts> lineInputParts(QWidget* dialog) {
    LineInputParts parts{dialog->findChild<QLineEdit*>(), dialog->findChild<QLabel*>(),
                         dialog->findChild<QDialogButtonBox*>()};
    if (parts.edit == nullptr || parts.label == nullptr || parts.buttons == nullptr) {
        dialog->close();
        return std::nullopt;
    }
    return parts;
}

// Replaces the edit's text by typing `text`, then clicks `button`.
inline void typeAndClick(const LineInputParts& input, const QString& text,
                         QDialogButtonBox::StandardButton button) {
    input.edit->selectAll();
    QTest::keyClicks(input.edit, text);
    QTest::mouseClick(input.buttons->button(button), Qt::LeftButton);
}

}  // namespace vorn::testing
