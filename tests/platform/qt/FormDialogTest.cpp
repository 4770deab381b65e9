// The desktop's form dialog: its fields and defaults, a number out of range
// refused with a message over the dialog that stays open, Cancel taking nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <limits>

#include "platform/qt/FormDialog.h"
#include "platform/qt/QtPrompter.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/platform/qt/OffscreenGui.h"
#include "tests/platform/qt/PrompterDialogAnswers.h"

namespace vorn {
namespace {

// Two number fields and one ticked box. The area field's upper limit is infinity, so only its
// lower limit of 0 can refuse a value. The last argument of formNumber differs between the two
// fields, and the test does not show what it does.
PromptForm refineForm() {
    return {"Refine to Quality",
            {formNumber("Minimum quality index (0.0 - 0.866)", "0.3", 0, 0.866, true),
             formNumber("Largest triangle area (0 for none)", "0", 0,
                        std::numeric_limits<double>::infinity(), false)},
            {{"Boundary and breakline segments may be split", true}}};
}

// This records what the answer saw inside the modal dialog's own event loop, because the
// expectations can only run after askForm returns. Index 0 of labels and texts is the quality
// index field and index 1 is the area field.
struct Seen {
    QString caption;
    QString labels[2];
    QString texts[2];
    QString box;
    bool ticked = false;
    bool firstFocused = false;
    testing::SeenBox refusal;
    bool stayedOpen = false;
    bool areaFocused = false;
};

// Selecting all first makes the typed keys replace the field's text. Without it, typing "12.5"
// into "0" would give "012.5".
void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(FormDialogTest, ShowsTheFieldsWithTheirDefaultsAndKeepsARefusedNumberOpen) {
    QtPrompter prompter("VornMesh");
    PromptForm form = refineForm();
    Seen seen;
    bool taken = false;
    {
        // The answer finds the widgets by the object names "number0", "number1" and "check0". The
        // test therefore depends on the dialog giving its fields those names.
        const testing::ModalAnswer answer([&seen](QWidget* dialog) {
            auto* index = dialog->findChild<QLineEdit*>("number0");
            auto* area = dialog->findChild<QLineEdit*>("number1");
            auto* split = dialog->findChild<QCheckBox*>("check0");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            // Closing the dialog when a widget is missing lets askForm return. The test then fails
            // on its expectations instead of waiting forever.
            if (!index || !area || !split || !buttons) {
                dialog->close();
                return;
            }
            seen.caption = dialog->windowTitle();
            // Labels are matched through their buddy, so the check ties each label to its own
            // field and not only to the label being present.
            const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            for (QLabel* label : labels) {
                if (label->buddy() == index) seen.labels[0] = label->text();
                if (label->buddy() == area) seen.labels[1] = label->text();
            }
            seen.texts[0] = index->text();
            seen.texts[1] = area->text();
            seen.box = split->text();
            seen.ticked = split->isChecked();
            seen.firstFocused = dialog->focusWidget() == index;
            // When the environment variable names a folder, a picture of the dialog is saved
            // there. Otherwise nothing is written.
            if (const char* folder = std::getenv("VORN_DIALOG_PICTURES"))
                dialog->grab().save(QString(folder) + "/refine_to_quality.png");

            // "-5" is below the area field's minimum of 0, so OK must be refused.
            type(area, "-5");
            {
                // Passing the form as notThis makes this answer wait for the message box over the
                // form and not act on the form itself. The click opens the box inside its own
                // event loop, and this answer presses Ok there, so the click returns only after
                // the box has closed.
                const auto closeBox =
                    testing::answerBox(seen.refusal, QMessageBox::Ok, Qt::Key_unknown, dialog);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            }
            // After a refusal, the form is expected to stay visible with focus moved to the field
            // that was refused.
            seen.stayedOpen = dialog->isVisible();
            seen.areaFocused = dialog->focusWidget() == area;
            type(index, "0.45");
            type(area, "12.5");
            split->setChecked(false);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // askForm blocks in the dialog's event loop, and the answer's timer is already running
        // when it starts. The answer object lives until this scope ends, after askForm has
        // returned.
        taken = prompter.askForm(form);
    }
    EXPECT_EQ(seen.caption, "Refine to Quality");
    EXPECT_EQ(seen.labels[0], "Minimum quality index (0.0 - 0.866)");
    EXPECT_EQ(seen.labels[1], "Largest triangle area (0 for none)");
    EXPECT_EQ(seen.texts[0], "0.3");
    EXPECT_EQ(seen.texts[1], "0");
    EXPECT_EQ(seen.box, "Boundary and breakline segments may be split");
    EXPECT_TRUE(seen.ticked);
    EXPECT_TRUE(seen.firstFocused);
    EXPECT_TRUE(seen.refusal.seen);
    // The refusal text is the field's label, a colon, a line break, then the bound that was
    // broken.
    EXPECT_EQ(seen.refusal.text, "Largest triangle area (0 for none):\nenter a number at least 0.");
    EXPECT_EQ(seen.refusal.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_TRUE(seen.areaFocused);
    // Only an accepted form writes the typed values and the box state back into form.
    ASSERT_TRUE(taken);
    EXPECT_DOUBLE_EQ(form.numbers[0].value, 0.45);
    EXPECT_DOUBLE_EQ(form.numbers[1].value, 12.5);
    EXPECT_FALSE(form.checks[0].checked);
}

TEST(FormDialogTest, CancelChangesNothing) {
    QtPrompter prompter("VornMesh");
    PromptForm form = refineForm();
    // taken starts as true, so the later false can only come from askForm.
    bool taken = true;
    {
        const testing::ModalAnswer answer([](QWidget* dialog) {
            auto* index = dialog->findChild<QLineEdit*>("number0");
            auto* split = dialog->findChild<QCheckBox*>("check0");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!index || !split || !buttons) {
                dialog->close();
                return;
            }
            type(index, "0.5");
            split->setChecked(false);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        taken = prompter.askForm(form);
    }
    EXPECT_FALSE(taken);
    // The values stay as refineForm left them: 0 for both numbers, not the typed 0.5, and the box
    // stays ticked.
    EXPECT_DOUBLE_EQ(form.numbers[0].value, 0);
    EXPECT_DOUBLE_EQ(form.numbers[1].value, 0);
    EXPECT_TRUE(form.checks[0].checked);
}

}  // namespace
}  // namespace vorn
