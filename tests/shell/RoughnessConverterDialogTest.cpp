// The roughness converter dialog driven through its widgets, on its own and
// opened by the editors' menu entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/shell/EditorValueCommands.h"
#include "apps/shell/EditorWindow.h"
#include "apps/shell/RoughnessConverterDialog.h"
#include "editors/ValueChecks.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/AppSettings.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// The child is found by object name. EXPECT is used, not ASSERT, because a function that returns a
// value cannot hold a fatal gtest assertion. A missing child records a non-fatal failure and
// yields null.
template <class Widget>
Widget* child(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QLineEdit* box(QWidget* dialog, const char* name) { return child<QLineEdit>(dialog, name); }
QString labelText(QWidget* dialog, const char* name) { return child<QLabel>(dialog, name)->text(); }

// The button is found by its text, because the lookups by object name cover only the boxes, labels
// and list.
QPushButton* calculateButton(QWidget* dialog) {
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Calculate") return button;
    ADD_FAILURE() << "no Calculate button";
    return nullptr;
}

void calculate(QWidget* dialog) { QTest::mouseClick(calculateButton(dialog), Qt::LeftButton); }

// With radius 1 and Manning's n = 0.03 the result is ks = 0.169828322662982. Switching the list to
// ks only swaps the labels and units and keeps both boxes' text. Feeding that ks back in and
// calculating gives 0.03 again, so the two directions round-trip. The dialog stays open after
// Calculate.
TEST(RoughnessConverterDialogTest, ConvertsBothWaysAndTheListChangesOnlyTheLabels) {
    ScriptedPrompter user;
    RoughnessConverterDialog dialog(TopoEditor::bed, user);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Roughness Converter");
    auto* list = child<QComboBox>(&dialog, "input");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Manning's n");
    EXPECT_EQ(list->itemText(1), "ks");
    EXPECT_EQ(list->currentIndex(), 0);
    // All three boxes start at "0". The Manning's n input has a blank unit, and ks has the unit m.
    for (const char* name : {"radius", "inputValue", "result"})
        EXPECT_EQ(box(&dialog, name)->text(), "0");
    EXPECT_EQ(labelText(&dialog, "resultLabel"), "ks =");
    EXPECT_EQ(labelText(&dialog, "inputUnit"), " ");
    EXPECT_EQ(labelText(&dialog, "resultUnit"), "m");

    box(&dialog, "radius")->setText("1");
    box(&dialog, "inputValue")->setText("0.03");
    calculate(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(box(&dialog, "result")->text(), "0.169828322662982");

    // Switching the list does not recalculate, so the old input and result remain as they were.
    list->setCurrentIndex(1);
    EXPECT_EQ(labelText(&dialog, "resultLabel"), "Manning's n =");
    EXPECT_EQ(labelText(&dialog, "inputUnit"), "m");
    EXPECT_EQ(labelText(&dialog, "resultUnit"), " ");
    EXPECT_EQ(box(&dialog, "inputValue")->text(), "0.03");
    EXPECT_EQ(box(&dialog, "result")->text(), "0.169828322662982");

    box(&dialog, "inputValue")->setText(box(&dialog, "result")->text());
    calculate(&dialog);
    EXPECT_EQ(box(&dialog, "result")->text(), "0.03");
    EXPECT_TRUE(user.shown().empty());
}

// For the bed editor the radius must lie in [0, 1e9], so both 2e9 and -1 are refused with the
// range message. The ice editor takes 2e9 and calculates. Text that is not a number in either box
// gives the number message. A refused box gets the focus and the result stays "0".
TEST(RoughnessConverterDialogTest, ARefusedBoxIsReportedAndFocusedWithoutCalculating) {
    struct Case {
        TopoEditor editor;
        const char* radius;
        const char* value;
        std::string message;  // empty: calculated
        const char* focused;
    };
    const Case cases[] = {
        {TopoEditor::bed, "2e9", "0.03", rangeMessage(0.0, 1000000000.0), "radius"},
        {TopoEditor::bed, "-1", "0.03", rangeMessage(0.0, 1000000000.0), "radius"},
        {TopoEditor::ice, "2e9", "0.03", "", nullptr},
        {TopoEditor::ice, "1", "n", numberMessage(), "inputValue"},
        {TopoEditor::bed, "x", "0.03", numberMessage(), "radius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radius) + " / " + c.value);
        ScriptedPrompter user;
        RoughnessConverterDialog dialog(c.editor, user);
        dialog.show();
        box(&dialog, "radius")->setText(c.radius);
        box(&dialog, "inputValue")->setText(c.value);
        calculate(&dialog);
        EXPECT_TRUE(dialog.isVisible());
        // The accepted case is compared with ksFromManning(2e9, 0.03) formatted by formatDouble.
        if (c.message.empty()) {
            EXPECT_TRUE(user.shown().empty());
            EXPECT_EQ(box(&dialog, "result")->text().toStdString(),
                      formatDouble(ksFromManning(2e9, 0.03)));
        } else {
            EXPECT_EQ(user.messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(dialog.focusWidget(), box(&dialog, c.focused));
            EXPECT_EQ(box(&dialog, "result")->text(), "0");
        }
    }
}

// Return or Enter, from any box, the list or the Calculate button itself, closes the dialog just
// as Escape and the close box do. In every one of these cases no calculation happens, so the
// result stays "0".
TEST(RoughnessConverterDialogTest, EnterEscapeAndTheCloseBoxCloseItWithoutCalculating) {
    struct Case {
        const char* focused;  // "calculate" for the button
        Qt::Key key;          // Qt::Key_unknown: the close box
    };
    const Case cases[] = {
        {"radius", Qt::Key_Return}, {"inputValue", Qt::Key_Enter}, {"calculate", Qt::Key_Return},
        {"input", Qt::Key_Return},  {"radius", Qt::Key_Escape},    {"radius", Qt::Key_unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + std::to_string(c.key));
        ScriptedPrompter user;
        RoughnessConverterDialog dialog(TopoEditor::ice, user);
        dialog.show();
        box(&dialog, "radius")->setText("1");
        box(&dialog, "inputValue")->setText("0.03");
        // "calculate" names the button found by its text, and every other target is found by
        // object name.
        QWidget* target = std::string(c.focused) == "calculate"
                              ? calculateButton(&dialog)
                              : child<QWidget>(&dialog, c.focused);
        target->setFocus();
        // Key_unknown stands for the close box, so close() is called instead of a key click.
        if (c.key == Qt::Key_unknown)
            dialog.close();
        else
            QTest::keyClick(target, c.key);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(box(&dialog, "result")->text(), "0");
    }
}

// Each editor's menu entry opens the converter on a new document. The answer calculates, reads the
// result and leaves with Escape. Neither the document's modified flag nor the prompter is touched.
TEST(RoughnessConverterDialogTest, EachEditorsMenuEntryOpensItAndTheDocumentStaysUnchanged) {
    struct Case {
        EditorKind kind;
        CommandId command;
    };
    for (const Case c : {Case{EditorKind::Bed, BedCommand::RoughnessConverter},
                         Case{EditorKind::Ice, IceCommand::RoughnessConverter}}) {
        SCOPED_TRACE(describe(c.command));
        const fs::path folder = vorn::testing::uniqueTempFolder("roughnessconverter");
        fs::create_directories(folder);
        {
            ScriptedPrompter user;
            AppSettings settings((folder / "settings.ini").string(), "Vorn", 4);
            EditorWindow window(c.kind, settings, user);
            window.document().onNewDocument();
            QAction* entry = window.action(c.command);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->isEnabled());

            QString result;
            {
                // Any other modal dialog is closed, so trigger() still returns. The result is read
                // before Escape closes the converter.
                const testing::ModalAnswer answer([&result](QWidget* modal) {
                    if (qobject_cast<RoughnessConverterDialog*>(modal) == nullptr) {
                        modal->close();
                        return;
                    }
                    box(modal, "radius")->setText("1");
                    box(modal, "inputValue")->setText("0.03");
                    calculate(modal);
                    result = box(modal, "result")->text();
                    QTest::keyClick(modal, Qt::Key_Escape);
                });
                entry->trigger();
            }
            EXPECT_EQ(result, "0.169828322662982");
            EXPECT_FALSE(window.document().modified());
            EXPECT_TRUE(user.shown().empty());
        }
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace vorn::shell
