// The extent-and-spacing dialog driven through its widgets: what it shows,
// what OK refuses and what it confirms.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "apps/shell/GridDialog.h"
#include "editors/ValueChecks.h"
#include "platform/ScriptedPrompter.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

// These are the object names of the five fields, in the same order as the members of
// GridFieldValues.
const char* const kNames[] = {"x1", "y1", "x2", "y2", "spacing"};

QLineEdit* field(QWidget* dialog, const char* name) {
    QLineEdit* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

// This finds the label whose buddy is the given field and returns an empty string when none is.
QString labelOf(QWidget* dialog, QWidget* buddy) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == buddy) return label->text();
    return {};
}

// ASSERT_NE returns only from this helper when the dialog has no button box.
void click(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

// 0.1 + 0.2 is not exactly 0.3 in binary floating point, yet fifteen significant digits show it as
// "0.3". -1e-7 is shown in exponent form as "-1e-07".
const GridFieldValues kShown{500102.994, 4999945.616, 0.1 + 0.2, -1e-7, 10.0};

TEST(GridDialogTest, ShowsItsCaptionLabelsAndTheValuesWithFifteenDigits) {
    ScriptedPrompter user;
    GridDialog dialog(kShown, user);
    EXPECT_EQ(dialog.windowTitle(), "Define Extend and Spacing");
    const char* const labels[] = {"x1", "y1", "x2", "y2", "Point spacing"};
    const char* const texts[] = {"500102.994", "4999945.616", "0.3", "-1e-07", "10"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kNames[i]);
        EXPECT_EQ(labelOf(&dialog, field(&dialog, kNames[i])), labels[i]);
        EXPECT_EQ(field(&dialog, kNames[i])->text(), texts[i]);
    }
}

// A fresh dialog per field shows that each of the five is checked on its own: the refusal gives
// one message and moves focus to that field.
TEST(GridDialogTest, ABoxThatIsNotANumberIsRefusedAndFocused) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        ScriptedPrompter user;
        GridDialog dialog(kShown, user);
        dialog.show();
        field(&dialog, name)->setText("1.5.2");
        click(&dialog, QDialogButtonBox::Ok);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(user.messages(), std::vector<std::string>{numberMessage()});
        EXPECT_EQ(dialog.focusWidget(), field(&dialog, name));
        // A refused OK keeps the values given at construction; typed text is not taken.
        EXPECT_EQ(dialog.values(), kShown);
    }
}

TEST(GridDialogTest, TheCheckCanRefuseNumbersAndOkThenConfirmsThem) {
    ScriptedPrompter user;
    std::vector<GridFieldValues> checked;
    // The check receives the parsed values and may return a failure with an id and a message. The
    // message is shown to the user, and focus lands on the spacing field.
    GridDialog dialog(
        kShown, user, [&](const GridFieldValues& values) -> std::optional<FieldFailure> {
            checked.push_back(values);
            if (values.spacing <= 0)
                return FieldFailure{1008, "The point spacing must be greater than 0."};
            return std::nullopt;
        });
    dialog.show();
    field(&dialog, "x1")->setText("0");
    // Surrounding spaces are accepted, and "4e1" parses as 40.
    field(&dialog, "y1")->setText(" 0 ");
    field(&dialog, "x2")->setText("30");
    field(&dialog, "y2")->setText("4e1");
    field(&dialog, "spacing")->setText("0");
    click(&dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(user.messages(),
              std::vector<std::string>{"The point spacing must be greater than 0."});
    EXPECT_EQ(dialog.focusWidget(), field(&dialog, "spacing"));
    // Values refused by the check are not kept either.
    EXPECT_EQ(dialog.values(), kShown);

    field(&dialog, "spacing")->setText("10");
    click(&dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const GridFieldValues typed{0, 0, 30, 40, 10};
    EXPECT_EQ(dialog.values(), typed);
    // The check ran twice: first with spacing 0, which it refused, then with the accepted values.
    EXPECT_EQ(checked, (std::vector<GridFieldValues>{{0, 0, 30, 40, 0}, typed}));
}

TEST(GridDialogTest, CancelKeepsTheValuesGiven) {
    ScriptedPrompter user;
    GridDialog dialog(kShown, user);
    dialog.show();
    field(&dialog, "x2")->setText("7");
    // Cancel discards the edited x2 and shows no message.
    click(&dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.values(), kShown);
    EXPECT_TRUE(user.shown().empty());
}

}  // namespace
}  // namespace vorn::shell
