// The desktop's checked one-line input: a refused text is answered with a
// message box over the input dialog, which stays open on the text as typed.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <optional>
#include <string>

#include "platform/qt/QtPrompter.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

// Refuses every text but "ok" with a message that quotes it.
std::optional<std::string> onlyOk(const std::string& text) {
    if (text == "ok") return std::nullopt;
    return "refused: " + text;
}

struct SeenRefusal {
    bool boxSeen = false;
    QString boxText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool boxOverInput = false;
    bool stayedOpen = false;
    bool editFocused = false;
    QString keptText;
};

void typeAndClick(QLineEdit* edit, QDialogButtonBox* buttons, const QString& text,
                  QDialogButtonBox::StandardButton button) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::mouseClick(buttons->button(button), Qt::LeftButton);
}

// Types "bad" and OK (the refusal's box is closed with its OK), then `last`
// with `button`.
testing::ModalAnswer refuseThen(SeenRefusal& seen, const QString& last,
                                QDialogButtonBox::StandardButton button) {
    return testing::ModalAnswer([&seen, last, button](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (edit == nullptr || buttons == nullptr) {
            dialog->close();
            return;
        }
        {
            const testing::ModalAnswer closeBox(
                [&seen, dialog](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    if (box == nullptr) {
                        modal->close();
                        return;
                    }
                    seen.boxSeen = true;
                    seen.boxText = box->text();
                    seen.icon = box->icon();
                    seen.boxOverInput = box->parentWidget() == dialog;
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                },
                dialog);
            typeAndClick(edit, buttons, "bad", QDialogButtonBox::Ok);
        }
        seen.stayedOpen = dialog->isVisible();
        seen.editFocused = dialog->focusWidget() == edit;
        seen.keptText = edit->text();
        typeAndClick(edit, buttons, last, button);
    });
}

TEST(CheckedLineInputTest, ARefusedTextKeepsTheDialogOpenUntilOkTakesAGoodOne) {
    QtPrompter prompter("Vorn_Ice");
    SeenRefusal seen;
    std::optional<std::string> entry;
    {
        const auto answer = refuseThen(seen, "ok", QDialogButtonBox::Ok);
        entry = prompter.inputCheckedLine("Set Ice Thickness", "New Ice Thickness:", "1", onlyOk);
    }
    EXPECT_EQ(entry, "ok");
    EXPECT_TRUE(seen.boxSeen);
    EXPECT_EQ(seen.boxText, "refused: bad");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.boxOverInput);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_TRUE(seen.editFocused);
    EXPECT_EQ(seen.keptText, "bad");
}

TEST(CheckedLineInputTest, CancelAfterARefusalGivesNothing) {
    QtPrompter prompter("Vorn_Ice");
    SeenRefusal seen;
    std::optional<std::string> entry = "untouched";
    {
        const auto answer = refuseThen(seen, "still bad", QDialogButtonBox::Cancel);
        entry = prompter.inputCheckedLine("Set Ice Thickness", "New Ice Thickness:", "1", onlyOk);
    }
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_EQ(entry, std::nullopt);
}

}  // namespace
}  // namespace vorn
