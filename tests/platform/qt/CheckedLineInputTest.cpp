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
#include "tests/platform/qt/PrompterDialogAnswers.h"

namespace vorn {
namespace {

// Refuses every text but "ok" with a message that quotes it.
std::optional<std::string> onlyOk(const std::string& text) {
    if (text == "ok") return std::nullopt;
    return "refused: " + text;
}

struct SeenRefusal {
    testing::SeenBox box;
    bool boxOverInput = false;
    bool stayedOpen = false;
    bool editFocused = false;
    QString keptText;
};

// Types "bad" and OK (the refusal's box is closed with its OK), then `last`
// with `button`.
testing::ModalAnswer refuseThen(SeenRefusal& seen, const QString& last,
                                QDialogButtonBox::StandardButton button) {
    return testing::ModalAnswer([&seen, last, button](QWidget* dialog) {
        const auto input = testing::lineInputParts(dialog);
        if (!input) return;
        {
            const auto closeBox =
                testing::answerBox(seen.box, QMessageBox::Ok, Qt::Key_unknown, dialog);
            testing::typeAndClick(*input, "bad", QDialogButtonBox::Ok);
        }
        seen.boxOverInput = seen.box.parent == dialog;
        seen.stayedOpen = dialog->isVisible();
        seen.editFocused = dialog->focusWidget() == input->edit;
        seen.keptText = input->edit->text();
        testing::typeAndClick(*input, last, button);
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
    EXPECT_TRUE(seen.box.seen);
    EXPECT_EQ(seen.box.text, "refused: bad");
    EXPECT_EQ(seen.box.icon, QMessageBox::Warning);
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
