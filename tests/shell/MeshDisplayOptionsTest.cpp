// The mesh generator's Display Options dialog: its texts and conversions on
// their own, and the real dialog opened from the mesh window's menu and by a
// right-click in its view.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/MeshDisplayOptionsDialog.h"
#include "apps/shell/MeshWindow.h"
#include "editors/ValueChecks.h"
#include "platform/ScriptedPrompter.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

using vorn::testing::clickButton;
using vorn::testing::field;

// Exact text shown when a colour map and full-range difference shading are both chosen. The
// adjacent literals join with nothing between a sentence end and the next "\n", and the text is
// compared verbatim with the prompter's last message.
const std::string kShadingConflict =
    "Both contour shading and large elevation difference triangle shading"
    "\nhave been selected.  Only one of these options can be selected."
    "\nPlease turn one of these options off.";

// Returns the first checkbox whose text equals `label` exactly. When none matches, it records a
// non-fatal test failure naming the label and returns null.
QCheckBox* tick(QWidget* dialog, const char* label) {
    for (auto* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == QString::fromLatin1(label)) return box;
    ADD_FAILURE() << label;
    return nullptr;
}

// The radio button labelled `label`, wherever it sits.
QRadioButton* radio(QWidget* dialog, const char* label) {
    // Uses the same search over radio buttons, returning the first match in findChildren order.
    for (auto* button : dialog->findChildren<QRadioButton*>())
        if (button->text() == QString::fromLatin1(label)) return button;
    ADD_FAILURE() << label;
    return nullptr;
}

// Defaults with an interval of 0.5 give two-decimal texts for the interval and the range, and
// whole numbers for the radii and opacity. The stored opacity of 153 out of 255 shows as 60.
TEST(MeshDisplayEntryTest, ShowsTheViewsValuesAsTheDialogsTexts) {
    const MeshDisplayEntry shown = meshDisplayEntry(MeshDisplayOptions{}, 0.5);
    EXPECT_EQ(shown.contourInterval, "0.50");
    EXPECT_EQ(shown.rangeMinimum, "0.00");
    EXPECT_EQ(shown.rangeMaximum, "100.00");
    EXPECT_EQ(shown.fixedNodeRadius, "35");
    EXPECT_EQ(shown.floatingNodeRadius, "12");
    EXPECT_EQ(shown.opacityPercent, "60");
    EXPECT_EQ(shown.range, 0);
    EXPECT_EQ(shown.colourMap, 0);
    EXPECT_EQ(shown.differenceShading, 0);

    MeshDisplayOptions changed;
    changed.rangeMinimum = -3.456;
    changed.automaticRange = false;
    changed.colourMap = MeshDisplayOptions::ColourMap::IceThickness;
    changed.differenceDisplay = MeshDisplayOptions::DifferenceDisplay::FullRange;
    changed.opacity = 150;  // 58.8 %, rounded down
    changed.fixedNodeRadius = -4;
    // A non-automatic range gives radio index 1, IceThickness gives colour-map index 2 and
    // FullRange gives difference index 1. The negative radius is shown as stored, without
    // clamping.
    const MeshDisplayEntry other = meshDisplayEntry(changed, 12.0);
    EXPECT_EQ(other.contourInterval, "12.00");
    EXPECT_EQ(other.rangeMinimum, "-3.46");
    EXPECT_EQ(other.range, 1);
    EXPECT_EQ(other.colourMap, 2);
    EXPECT_EQ(other.differenceShading, 1);
    EXPECT_EQ(other.opacityPercent, "58");
    EXPECT_EQ(other.fixedNodeRadius, "-4");
}

// Each typed text goes into all five numeric fields. Decimal values are read as strtod reads them
// and radii as atoi reads them, so "12.5m" gives 12.5 and 12, " -3e1" gives -30 and -3, "0x10"
// gives hexadecimal 16 but radius 0, and unreadable or empty text gives 0.
TEST(MeshDisplayEntryTest, StoresNumbersAsTheCLibraryReadsThem) {
    struct Case {
        const char* typed;
        double number;  // interval, Min and Max
        int radius;
    };
    const Case cases[] = {
        {"2.75", 2.75, 2},   {"abc", 0.0, 0},      {"", 0.0, 0},
        {"12.5m", 12.5, 12}, {" -3e1", -30.0, -3}, {"0x10", 16.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh entry from the defaults for each case, so earlier cases cannot leak into this
        // one.
        MeshDisplayEntry entry = meshDisplayEntry(MeshDisplayOptions{}, 0.5);
        entry.contourInterval = entry.rangeMinimum = entry.rangeMaximum = c.typed;
        entry.fixedNodeRadius = entry.floatingNodeRadius = c.typed;
        MeshDisplayOptions options;
        // Starts at 0.5, so every case shows the interval really being overwritten, even by 0.
        double interval = 0.5;
        storeMeshDisplayEntry(entry, options, interval);
        EXPECT_DOUBLE_EQ(interval, c.number);
        EXPECT_DOUBLE_EQ(options.rangeMinimum, c.number);
        EXPECT_DOUBLE_EQ(options.rangeMaximum, c.number);
        EXPECT_EQ(options.fixedNodeRadius, c.radius);
        EXPECT_EQ(options.floatingNodeRadius, c.radius);
    }
}

// Fixture over a real mesh window whose prompts come from the scripted prompter. Modal dialogs are
// answered from inside their own loop through withDialog.
class MeshDisplayOptionsTest : public vorn::testing::MeshWindowFixture {
protected:
    MeshDisplayOptionsTest() : MeshWindowFixture("mesh_display") {}

    // Opens the dialog with `open` and hands it to `answer`, which must close it.
    void withDialog(const std::function<void()>& open,
                    const std::function<void(QWidget*)>& answer) {
        // `answered` catches the case where `open` never showed a dialog. If `answer` leaves the
        // dialog open, for example after a refused OK, Cancel is clicked so that `open` can
        // return.
        bool answered = false;
        vorn::testing::ModalAnswer modal([&](QWidget* dialog) {
            answered = true;
            EXPECT_EQ(dialog->windowTitle(), "Display Options");
            answer(dialog);
            if (dialog->isVisible()) clickButton(dialog, QDialogButtonBox::Cancel);
        });
        open();
        EXPECT_TRUE(answered);
    }
    void fromMenu(const std::function<void(QWidget*)>& answer) {
        // Opens the dialog through the mesh window's Display Options menu action.
        withDialog([this] { window->action(MeshCommand::DisplayOptions)->trigger(); }, answer);
    }
    // A bed with a triangulated mesh: boundary nodes every 20 m, a uniform
    // fill of 15 m at no angle.
    void meshTheReach() {
        // Each answer is queued before the command that reads it. unanswered() being 0 shows that
        // every queued answer was used, so each command asked as many questions as expected.
        ASSERT_TRUE(openReach());
        user.answer(std::string("20"));
        window->action(MeshCommand::BoundaryNodes)->trigger();
        user.answer(std::string("15")).answer(std::string("0"));
        window->action(MeshCommand::UniformFill)->trigger();
        window->action(MeshCommand::Triangulate)->trigger();
        ASSERT_EQ(user.unanswered(), 0);
        ASSERT_TRUE(window->document().mesh());
    }
};

// Checks the default texts and switches, edits several controls, then cancels. The stored options,
// the document's interval and the prompter's record must be unchanged, with opacity still 153,
// which is the 60 shown.
TEST_F(MeshDisplayOptionsTest, ShowsTheDefaultsAndCancelChangesNothing) {
    fromMenu([](QWidget* dialog) {
        EXPECT_EQ(field(dialog, "contourInterval")->text(), "0.50");
        EXPECT_EQ(field(dialog, "rangeMinimum")->text(), "0.00");
        EXPECT_EQ(field(dialog, "rangeMaximum")->text(), "100.00");
        EXPECT_EQ(field(dialog, "fixedNodeRadius")->text(), "35");
        EXPECT_EQ(field(dialog, "floatingNodeRadius")->text(), "12");
        EXPECT_EQ(field(dialog, "opacity")->text(), "60");
        for (const char* on :
             {"Mesh", "Bed contours", "Mesh breaklines", "Bed breaklines", "Mesh nodes"})
            EXPECT_TRUE(tick(dialog, on)->isChecked()) << on;
        for (const char* on : {"Automatic", "Above threshold", "No Colour Map"})
            EXPECT_TRUE(radio(dialog, on)->isChecked()) << on;
        for (const char* off :
             {"Mesh contours", "Large elevation difference triangles", "Colour legend", "Axes",
              "Display node numbers", "QI values", "Make background black", "Make boundary grey"})
            EXPECT_FALSE(tick(dialog, off)->isChecked()) << off;

        // Each of these edits would change a stored value if accepted. Cancel must discard all of
        // them.
        tick(dialog, "Mesh")->setChecked(false);
        radio(dialog, "Bed Elevation")->setChecked(true);
        field(dialog, "contourInterval")->setText("3");
        field(dialog, "opacity")->setText("10");
        clickButton(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(window->displayOptions().mesh);
    EXPECT_EQ(window->displayOptions().colourMap, MeshDisplayOptions::ColourMap::None);
    EXPECT_EQ(window->displayOptions().opacity, 153);
    EXPECT_DOUBLE_EQ(window->document().contourInterval(), 0.5);
    EXPECT_TRUE(user.shown().empty());
}

// Accepted per cents are stored out of 255 with truncation, so 50 gives 127.5, stored as 127, and
// 100 gives 255. A refused entry keeps the default 153, shows exactly one message and leaves
// keyboard focus on the opacity field.
TEST_F(MeshDisplayOptionsTest, OpacityIsAnIntegerPerCentStoredOutOf255) {
    struct Case {
        const char* typed;
        std::string refusal;  // empty: accepted
        int stored;
    };
    const Case cases[] = {
        {"100", "", 255},
        {"50", "", 127},
        {"0", "", 0},
        {"101", integerRangeMessage(0, 100), 153},
        {"-1", integerRangeMessage(0, 100), 153},
        {"12.5", integerMessage(), 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, so a refusal is checked against the default 153 and not against the
        // previous case's stored value.
        window->displayOptions() = MeshDisplayOptions{};
        // The prompter's record grows across the loop, so only the messages added during this case
        // are compared.
        const std::size_t messagesBefore = user.messages().size();
        fromMenu([&](QWidget* dialog) {
            field(dialog, "opacity")->setText(QString::fromLatin1(c.typed));
            clickButton(dialog, QDialogButtonBox::Ok);
            EXPECT_EQ(dialog->isVisible(), !c.refusal.empty());
            if (!c.refusal.empty()) {
                EXPECT_EQ(dialog->focusWidget(), field(dialog, "opacity"));
            }
        });
        EXPECT_EQ(window->displayOptions().opacity, c.stored);
        const std::vector<std::string> messages = user.messages();
        const std::vector<std::string> expected =
            c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal};
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<long>(messagesBefore),
                                           messages.end()),
                  expected);
    }
}

// A colour map plus large-difference triangles at full range makes OK show kShadingConflict and
// keep the dialog open. Switching to Above threshold then lets OK close it without a second
// message.
TEST_F(MeshDisplayOptionsTest, AColourMapCannotShareTheFullRangeDifferenceShading) {
    struct Case {
        const char* colourMap;
        MeshDisplayOptions::ColourMap stored;
    };
    const Case cases[] = {
        {"Bed Elevation", MeshDisplayOptions::ColourMap::BedElevation},
        {"Ice Thickness", MeshDisplayOptions::ColourMap::IceThickness},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourMap);
        window->displayOptions() = MeshDisplayOptions{};
        const std::size_t before = user.shown().size();
        fromMenu([&](QWidget* dialog) {
            radio(dialog, c.colourMap)->setChecked(true);
            tick(dialog, "Large elevation difference triangles")->setChecked(true);
            radio(dialog, "Full range")->setChecked(true);
            clickButton(dialog, QDialogButtonBox::Ok);
            EXPECT_TRUE(dialog->isVisible());
            ASSERT_EQ(user.shown().size(), before + 1);
            EXPECT_EQ(user.shown().back().text, kShadingConflict);

            radio(dialog, "Above threshold")->setChecked(true);
            clickButton(dialog, QDialogButtonBox::Ok);
            EXPECT_FALSE(dialog->isVisible());
        });
        // One message in this case, the conflict. The accepted second OK added none.
        EXPECT_EQ(user.shown().size(), before + 1);
        EXPECT_EQ(window->displayOptions().colourMap, c.stored);
        EXPECT_TRUE(window->displayOptions().largeDifferences);
        EXPECT_EQ(window->displayOptions().differenceDisplay,
                  MeshDisplayOptions::DifferenceDisplay::AboveThreshold);
        // The menu's switch follows the dialog.
        EXPECT_TRUE(window->action(MeshCommand::LargeDifferences)->isChecked());
    }

    // Full range alone, without a colour map, is accepted.
    window->displayOptions() = MeshDisplayOptions{};
    // Full range with the default colour map of None is accepted and stored.
    fromMenu([](QWidget* dialog) {
        tick(dialog, "Large elevation difference triangles")->setChecked(true);
        radio(dialog, "Full range")->setChecked(true);
        clickButton(dialog, QDialogButtonBox::Ok);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(window->displayOptions().differenceDisplay,
              MeshDisplayOptions::DifferenceDisplay::FullRange);
}

// The Nodes action turns mesh nodes off from its default of on, so the dialog opens unticked.
// Ticking it and pressing OK turns both the option and the action's check mark back on.
TEST_F(MeshDisplayOptionsTest, TheNodesSwitchAndTheDialogShowOneAnother) {
    window->action(MeshCommand::Nodes)->trigger();
    fromMenu([](QWidget* dialog) {
        EXPECT_FALSE(tick(dialog, "Mesh nodes")->isChecked());
        tick(dialog, "Mesh nodes")->setChecked(true);
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(window->displayOptions().meshNodes);
    EXPECT_TRUE(window->action(MeshCommand::Nodes)->isChecked());
}

// A changed interval rebuilds both contour sets. The new bed set is detected by its changed
// address, both sets carry the new interval, and the window's scene points at the document's
// current sets.
TEST_F(MeshDisplayOptionsTest, ANewContourIntervalRebuildsTheBedAndMeshContours) {
    meshTheReach();
    CVornMeshDoc& doc = window->document();
    // Types the given text into the interval field and presses OK.
    const auto typeInterval = [this](const char* typed) {
        fromMenu([typed](QWidget* dialog) {
            field(dialog, "contourInterval")->setText(QString::fromLatin1(typed));
            clickButton(dialog, QDialogButtonBox::Ok);
        });
    };

    const ContourSet* bedBefore = doc.bedContours();
    typeInterval("0.25");
    EXPECT_DOUBLE_EQ(doc.contourInterval(), 0.25);
    ASSERT_TRUE(doc.bedContours() && doc.meshContours());
    EXPECT_NE(doc.bedContours(), bedBefore);
    EXPECT_DOUBLE_EQ(doc.bedContours()->interval, 0.25);
    EXPECT_DOUBLE_EQ(doc.meshContours()->interval, 0.25);
    EXPECT_EQ(window->scene().bedContours, doc.bedContours());
    EXPECT_EQ(window->scene().meshContours, doc.meshContours());

    // Text that is no number is an interval of 0: the single level 0.
    typeInterval("none");
    EXPECT_DOUBLE_EQ(doc.contourInterval(), 0.0);
    // Both rebuilt sets are marked as single-level.
    EXPECT_EQ(doc.bedContours()->singleLevel, 1);
    EXPECT_EQ(doc.meshContours()->singleLevel, 1);

    // The same interval again keeps the contours.
    const ContourSet* bedKept = doc.bedContours();
    const ContourSet* meshKept = doc.meshContours();
    // "0.00" reads as the same interval of 0, so both sets keep their addresses. No message is
    // shown, because text that is not a number is not refused.
    typeInterval("0.00");
    EXPECT_EQ(doc.bedContours(), bedKept);
    EXPECT_EQ(doc.meshContours(), meshKept);
    EXPECT_TRUE(user.messages().empty());
}

// A right-button click in the middle of the view opens the dialog, once normally and once with
// Zoom on point active. Axes are reset to false after each run, so the second run's true comes
// from its own dialog.
TEST_F(MeshDisplayOptionsTest, ReleasingTheRightButtonInTheViewOpensTheDialog) {
    ASSERT_TRUE(openReach());
    DrawingView& view = window->view();
    const QPoint middle(view.width() / 2, view.height() / 2);
    // Also while a zoom mode waits for a left click.
    for (const bool zooming : {false, true}) {
        SCOPED_TRACE(zooming);
        if (zooming) window->action(MeshCommand::ZoomOnPoint)->trigger();
        withDialog([&] { QTest::mouseClick(&view, Qt::RightButton, {}, middle); },
                   [](QWidget* dialog) {
                       tick(dialog, "Axes")->setChecked(true);
                       clickButton(dialog, QDialogButtonBox::Ok);
                   });
        EXPECT_TRUE(window->displayOptions().axes);
        window->displayOptions().axes = false;
    }
}

}  // namespace
}  // namespace vorn::shell
