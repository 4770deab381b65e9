// The editors' contour-and-colour and annotation dialogs, driven through their
// widgets, on their own and through the editor window's commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "apps/shell/AnnotationDialog.h"
#include "apps/shell/ContourColourDialog.h"
#include "apps/shell/EditorWindow.h"
#include "editors/ValueChecks.h"
#include "platform/ScriptedPrompter.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

using vorn::testing::clickOk;
using vorn::testing::field;

// The radio button labelled `label` inside the group box titled `group`.
QRadioButton* radio(QWidget* dialog, const QString& group, const QString& label) {
    // Only group boxes with that exact title are searched, so a label repeated in another group is
    // not picked up; within the group the first matching button wins.
    for (auto* box : dialog->findChildren<QGroupBox*>()) {
        if (box->title() != group) continue;
        for (auto* button : box->findChildren<QRadioButton*>())
            if (button->text() == label) return button;
    }
    // ADD_FAILURE records the missing group and label without stopping the test, and null is
    // returned.
    ADD_FAILURE() << group.toStdString() << " / " << label.toStdString();
    return nullptr;
}

TEST(ContourColourDialogTest, ShowsTheSettingsAndStoresOpacityThroughPerCent) {
    ScriptedPrompter user;
    ContourColourSettings settings;  // opacity 153, shown as 60 %
    ContourColourDialog first(EditorKind::Bed, contourDialogValues(settings), user);
    EXPECT_EQ(first.windowTitle(), "Contour and Color Dialog");
    // The per-cent numbers in these tests fit a 0 to 255 scale truncated both ways: 153 / 2.55 =
    // 60.
    EXPECT_EQ(field(&first, "opacity")->text(), "60");
    EXPECT_EQ(field(&first, "contourInterval")->text(), "0.5");
    EXPECT_TRUE(radio(&first, "Color Range", "Automatic")->isChecked());

    first.show();
    // 59 per cent becomes 59 × 2.55 = 150.45, stored as 150.
    field(&first, "opacity")->setText("59");
    radio(&first, "Color Range", "Minimum")->setChecked(true);
    field(&first, "maximum")->setText("7.25");
    clickOk(&first);
    ASSERT_EQ(first.result(), QDialog::Accepted);
    // No prompt was shown, so every edited field passed its check.
    EXPECT_TRUE(user.shown().empty());
    // values() carries the dialog's edited fields; storeContourDialog converts them into the
    // settings.
    storeContourDialog(first.values(), settings);
    EXPECT_EQ(settings.opacity, 150);
    EXPECT_FALSE(settings.automaticRange);
    EXPECT_DOUBLE_EQ(settings.userMaximum, 7.25);

    ContourColourDialog again(EditorKind::Bed, contourDialogValues(settings), user);
    // The round trip loses a point: 150 / 2.55 ≈ 58.8 is shown as 58, so confirming again
    // unchanged would store 147.
    EXPECT_EQ(field(&again, "opacity")->text(), "58");
    EXPECT_TRUE(radio(&again, "Color Range", "Minimum")->isChecked());
}

TEST(ContourColourDialogTest, RefusedFieldsKeepTheDialogOpenOnThatField) {
    struct Case {
        const char* name;
        const char* text;
        std::string message;
    };
    // The contour interval must lie in 0 to 99999.9, so both 100000 and -1 are refused; opacity
    // must be a whole number from 0 to 100.
    const Case cases[] = {
        {"contourInterval", "100000", rangeMessage(0.0, 99999.9)},
        {"contourInterval", "-1", rangeMessage(0.0, 99999.9)},
        {"minimum", "low", numberMessage()},
        {"opacity", "101", integerRangeMessage(0, 100)},
        {"opacity", "50.5", integerMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedPrompter user;
        // A fresh prompter and dialog for each case keeps one case's messages out of the next.
        ContourColourDialog dialog(EditorKind::Ice, ContourDialogValues{}, user);
        dialog.show();
        field(&dialog, c.name)->setText(QString::fromLatin1(c.text));
        clickOk(&dialog);
        // A refused OK leaves the dialog shown and not accepted.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Exactly the one message for the bad field is shown.
        EXPECT_EQ(user.messages(), std::vector<std::string>{c.message});
        // Focus is moved onto the refused field.
        EXPECT_EQ(dialog.focusWidget(), field(&dialog, c.name));
        // The values still equal the defaults, so nothing from the refused attempt was taken in.
        EXPECT_EQ(dialog.values(), ContourDialogValues{});
    }
}

TEST(ContourColourDialogTest, IceLabelsNameTheIceParameters) {
    ScriptedPrompter user;
    ContourDialogValues values;
    values.colourParameter = 2;
    ContourColourDialog dialog(EditorKind::Ice, values, user);
    // The ice dialog spells Colour in its title and group names, where the bed dialog spells
    // Color.
    EXPECT_EQ(dialog.windowTitle(), "Contour and Colour Dialog");
    // For the ice editor, colour parameter 2 is shown as Ice Roughness Height.
    EXPECT_TRUE(radio(&dialog, "Colour Shading", "Ice Roughness Height")->isChecked());
    EXPECT_FALSE(radio(&dialog, "Contour", "Ice Thickness")->isChecked());
    // The default contour parameter leaves Contour on Nothing.
    EXPECT_TRUE(radio(&dialog, "Contour", "Nothing")->isChecked());
}

TEST(AnnotationDialogTest, ConfirmsItsSettingsAndRefusesALongTitle) {
    ScriptedPrompter user;
    AnnotationDialog dialog(annotationDialogValues(AnnotationSettings{}), user);
    EXPECT_EQ(dialog.windowTitle(), "Annotation Options");
    // Default settings show the title Untitled and a scale length of 10.
    EXPECT_EQ(field(&dialog, "titleText")->text(), "Untitled");
    EXPECT_EQ(field(&dialog, "scaleLength")->text(), "10");
    dialog.show();

    dialog.findChild<QCheckBox*>("title")->setChecked(true);
    dialog.findChild<QCheckBox*>("axes")->setChecked(true);
    // 128 characters is one past the 127 that the message allows.
    field(&dialog, "titleText")->setText(QString(128, QChar('t')));
    clickOk(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(user.messages(), std::vector<std::string>{textLengthMessage(127)});
    EXPECT_EQ(dialog.focusWidget(), field(&dialog, "titleText"));

    // At exactly 127 characters the title is accepted.
    field(&dialog, "titleText")->setText(QString(127, QChar('t')));
    field(&dialog, "scaleLength")->setText("250");
    clickOk(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    AnnotationSettings stored;
    storeAnnotationDialog(dialog.values(), stored);
    EXPECT_TRUE(stored.title);
    EXPECT_TRUE(stored.axes);
    // The colour legend was never ticked, so it keeps its default of off.
    EXPECT_FALSE(stored.colourLegend);
    EXPECT_EQ(stored.titleText, std::string(127, 't'));
    EXPECT_DOUBLE_EQ(stored.scaleLength, 250.0);
}

class DisplayDialogsWindowTest : public vorn::testing::EditorWindowFixture {
protected:
    // The name handed to EditorWindowFixture is all this subclass adds.
    DisplayDialogsWindowTest() : EditorWindowFixture("displaydialogs") {}
};

TEST_F(DisplayDialogsWindowTest, ConfirmingAColourParameterShadesItAndChecksTheEntry) {
    openReach();
    QAction* entry = window.action(BedCommand::ContoursColour);
    ASSERT_NE(entry, nullptr);
    // confirm runs these edits on the command's dialog, after which the window's scene holds the
    // stored values.
    confirm(BedCommand::ContoursColour, [](QWidget* dialog) {
        radio(dialog, "Color Shading", "Bed Elevation")->setChecked(true);
        field(dialog, "opacity")->setText("59");
    });
    // Bed Elevation under Color Shading is stored as colour parameter 1, and 59 per cent as
    // opacity 150.
    EXPECT_EQ(window.scene().contourColour.colourParameter, 1);
    EXPECT_EQ(window.scene().contourColour.opacity, 150);
    // Choosing a shading parameter checks the menu entry.
    EXPECT_TRUE(entry->isChecked());
    // Shading alone builds no contours.
    EXPECT_EQ(window.contours(), nullptr);

    confirm(BedCommand::ContoursColour, [](QWidget* dialog) {
        // The dialog reopens from the stored 150, which reads back as 58.
        EXPECT_EQ(field(dialog, "opacity")->text(), "58");
        radio(dialog, "Color Shading", "Nothing")->setChecked(true);
    });
    EXPECT_EQ(window.scene().contourColour.colourParameter, 0);
    // With shading back on Nothing and no contour parameter, the entry is unchecked.
    EXPECT_FALSE(entry->isChecked());
}

TEST_F(DisplayDialogsWindowTest, ConfirmingAContourParameterBuildsTheContours) {
    openReach();
    // The reach is triangulated first, yet no contours exist until a contour parameter is
    // confirmed.
    window.action(BedCommand::Triangulate)->trigger();
    ASSERT_EQ(window.contours(), nullptr);
    confirm(BedCommand::ContoursColour, [](QWidget* dialog) {
        radio(dialog, "Contour", "Bed Elevation")->setChecked(true);
        field(dialog, "contourInterval")->setText("0.25");
    });
    const ContourSet* contours = window.contours();
    ASSERT_NE(contours, nullptr);
    // Confirming a contour parameter with a 0.25 interval yields at least one contour segment.
    EXPECT_GT(contours->contourSegments.count(), 0);
    EXPECT_DOUBLE_EQ(window.scene().contourColour.contourInterval, 0.25);
    EXPECT_TRUE(window.action(BedCommand::ContoursColour)->isChecked());
}

TEST_F(DisplayDialogsWindowTest, CancelChangesNothingAndAnnotationIsStored) {
    ContourColourSettings before = window.scene().contourColour;
    // The radio change is made before Cancel is clicked, so the test shows that an edited but
    // cancelled dialog leaves the scene alone.
    vorn::testing::ModalAnswer cancel([](QWidget* dialog) {
        radio(dialog, "Contour", "Bed Roughness")->setChecked(true);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Triggering the entry opens the dialog, which the ModalAnswer above closes with Cancel.
    window.action(BedCommand::ContoursColour)->trigger();
    EXPECT_EQ(window.scene().contourColour.contourParameter, before.contourParameter);
    // A cancelled dialog leaves the entry unchecked.
    EXPECT_FALSE(window.action(BedCommand::ContoursColour)->isChecked());

    // The annotation dialog's confirmed values land in scene().annotation.
    confirm(BedCommand::Annotation, [](QWidget* dialog) {
        dialog->findChild<QCheckBox*>("distanceScale")->setChecked(true);
        field(dialog, "scaleLength")->setText("500");
        field(dialog, "titleText")->setText("Reach");
    });
    EXPECT_TRUE(window.scene().annotation.distanceScale);
    EXPECT_DOUBLE_EQ(window.scene().annotation.scaleLength, 500.0);
    // The title text is stored as typed.
    EXPECT_EQ(window.scene().annotation.titleText, "Reach");
}

}  // namespace
}  // namespace vorn::shell
