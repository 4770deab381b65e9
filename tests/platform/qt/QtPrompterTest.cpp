/*
 * Drives QtPrompter's message boxes, line-input dialogs and file dialogs offscreen. Each modal is
 * answered from a testing::ModalAnswer callback that records what the dialog showed and then
 * clicks, types or presses keys as a user would. Each answer object is created before the prompt
 * call and kept in a named local across it, because the prompt blocks until its modal closes.
 * Callbacks that cannot find the widgets they expect close the modal, so the prompt returns and
 * the following assertions report the failure. File tests run in a fixture that makes and removes
 * a temporary folder for each test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/QtPrompter.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/ModalDialogs.h"
#include "tests/platform/qt/OffscreenGui.h"
#include "tests/platform/qt/PrompterDialogAnswers.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::answerBox;
using testing::SeenBox;

// Each case feeds one button set and icon to message() and checks two things: how they map to Qt's
// icon, buttons and default button, and which Answer a click or key yields. The key cases show
// that Escape gives ok for an Ok box, no for Yes/No and cancel for Yes/No/Cancel, while Return
// picks the yes default.
TEST(QtPrompter, MessageBoxesShowTheirIconAndButtonsAndReturnTheAnswer) {
    struct Case {
        Buttons buttons;
        MessageIcon icon;
        std::string caption;
        QMessageBox::StandardButton click;  // NoButton: press the key instead
        Qt::Key key;
        Answer answer;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton qtDefault;
    };
    const auto ok = QMessageBox::Ok;
    const auto cancel = QMessageBox::Cancel;
    const auto yes = QMessageBox::Yes;
    const auto no = QMessageBox::No;
    // none marks the cases answered by the key column; the other cases leave key
    // value-initialised.
    const auto none = QMessageBox::NoButton;
    const std::vector<Case> cases = {
        {Buttons::ok, MessageIcon::none, "", ok, {}, Answer::ok, QMessageBox::NoIcon, ok, ok},
        {Buttons::ok, MessageIcon::information, "", none, Qt::Key_Escape, Answer::ok,
         QMessageBox::Information, ok, ok},
        {Buttons::okCancel,
         MessageIcon::warning,
         "Export",
         cancel,
         {},
         Answer::cancel,
         QMessageBox::Warning,
         ok | cancel,
         ok},
        {Buttons::okCancel,
         MessageIcon::warning,
         "",
         ok,
         {},
         Answer::ok,
         QMessageBox::Warning,
         ok | cancel,
         ok},
        {Buttons::yesNo,
         MessageIcon::question,
         "",
         yes,
         {},
         Answer::yes,
         QMessageBox::Question,
         yes | no,
         yes},
        {Buttons::yesNo,
         MessageIcon::question,
         "",
         no,
         {},
         Answer::no,
         QMessageBox::Question,
         yes | no,
         yes},
        {Buttons::yesNo, MessageIcon::question, "", none, Qt::Key_Escape, Answer::no,
         QMessageBox::Question, yes | no, yes},
        {Buttons::yesNoCancel,
         MessageIcon::error,
         "",
         cancel,
         {},
         Answer::cancel,
         QMessageBox::Critical,
         yes | no | cancel,
         yes},
        {Buttons::yesNoCancel,
         MessageIcon::question,
         "",
         no,
         {},
         Answer::no,
         QMessageBox::Question,
         yes | no | cancel,
         yes},
        {Buttons::yesNoCancel, MessageIcon::question, "", none, Qt::Key_Escape, Answer::cancel,
         QMessageBox::Question, yes | no | cancel, yes},
        {Buttons::yesNoCancel, MessageIcon::question, "", none, Qt::Key_Return, Answer::yes,
         QMessageBox::Question, yes | no | cancel, yes},
    };
    // The name passed here is the box title whenever the caption is empty, as the title check
    // below expects.
    QtPrompter prompter("Vorn_Bed");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        SeenBox seen;
        // Kept in a local for the whole message() call, since the box is answered while that call
        // is blocked.
        const auto answer = answerBox(seen, c.click, c.key);
        EXPECT_EQ(prompter.message("Save changes?", c.buttons, c.icon, c.caption), c.answer);
        ASSERT_TRUE(seen.seen);
        // Export is the only non-empty caption in the table, so this picks the expected title for
        // every case.
        EXPECT_EQ(seen.caption, c.caption.empty() ? QString("Vorn_Bed") : QString("Export"));
        EXPECT_EQ(seen.text, QString("Save changes?"));
        EXPECT_EQ(seen.icon, c.qtIcon);
        EXPECT_EQ(seen.buttons, c.qtButtons);
        EXPECT_EQ(seen.defaultButton, c.qtDefault);
    }
}

// What the line-input dialog held when it opened, captured before anything is typed; selected is
// the edit's highlighted text.
struct SeenInput {
    bool seen = false;
    QString title;
    QString prompt;
    QString text;
    QString selected;
};

// Builds an answer that records the dialog, types typed into its edit and clicks the given
// standard button. seen is captured by reference, so it must outlive the prompt call, while typed
// and click are copied. If lineInputParts finds nothing, the callback returns without recording,
// leaving seen.seen false.
testing::ModalAnswer answerInput(SeenInput& seen, const QString& typed,
                                 QDialogButtonBox::StandardButton click) {
    return testing::ModalAnswer([&seen, typed, click](QWidget* dialog) {
        const auto input = testing::lineInputParts(dialog);
        if (!input) return;
        seen = {true, dialog->windowTitle(), input->label->text(), input->edit->text(),
                input->edit->selectedText()};
        QTest::keyClicks(input->edit, typed);
        QTest::mouseClick(input->buttons->button(click), Qt::LeftButton);
    });
}

TEST(QtPrompter, InputDialogReturnsTheTypedTextOnOkAndNothingOnCancel) {
    QtPrompter prompter("VornMesh");

    SeenInput seen;
    const auto answerSeen = answerInput(seen, "250", QDialogButtonBox::Ok);
    // Typing 250 over the fully selected 1000.0 replaces it, so OK returns just 250.
    EXPECT_EQ(prompter.inputLine("Generate Boundary", "Input desired spacing", "1000.0"), "250");
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QString("Generate Boundary"));
    EXPECT_EQ(seen.prompt, QString("Input desired spacing"));
    EXPECT_EQ(seen.text, QString("1000.0"));
    EXPECT_EQ(seen.selected, QString("1000.0"));  // so that typing replaces it

    // With nothing typed, OK returns the untouched default 0.5.
    SeenInput untouched;
    const auto answerUntouched = answerInput(untouched, "", QDialogButtonBox::Ok);
    EXPECT_EQ(prompter.inputLine("Contour Display", "Input desired contour interval", "0.5"),
              "0.5");
    EXPECT_TRUE(untouched.seen);

    // Cancel yields nullopt even though 7 was typed.
    SeenInput cancelled;
    const auto answerCancelled = answerInput(cancelled, "7", QDialogButtonBox::Cancel);
    EXPECT_EQ(prompter.inputLine("Contour Display", "Input desired contour interval", "0.5"),
              std::nullopt);
    EXPECT_TRUE(cancelled.seen);
}

// The checkbox starts in the state held by checked, and clicking it flips the value written back
// on OK. Cancel returns nullopt and leaves checked as it was, even after a click.
TEST(QtPrompter, InputDialogWithAnOptionShowsItsBoxAndKeepsItsStateOnlyOnOk) {
    struct Case {
        const char* name;
        bool before;
        bool click;  // the box is clicked once
        QDialogButtonBox::StandardButton button;
        std::optional<std::string> text;
        bool after;
    };
    const Case cases[] = {
        {"left off", false, false, QDialogButtonBox::Ok, "121", false},
        {"ticked", false, true, QDialogButtonBox::Ok, "121", true},
        {"cleared", true, true, QDialogButtonBox::Ok, "121", false},
        {"ticked, then cancelled", false, true, QDialogButtonBox::Cancel, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter("VornMesh");
        SeenInput seen;
        QString label;
        // Starts opposite to the expected state, so the check against c.before fails if the
        // callback never reads the box.
        bool shownChecked = !c.before;
        bool belowEdit = false;
        const testing::ModalAnswer answer([&, c](QWidget* dialog) {
            const auto input = testing::lineInputParts(dialog);
            auto* box = dialog->findChild<QCheckBox*>();
            // Closing the dialog lets the prompt return, so ASSERT_TRUE(seen.seen) reports the
            // missing widgets.
            if (!input || box == nullptr) {
                dialog->close();
                return;
            }
            seen = {true, dialog->windowTitle(), input->label->text(), input->edit->text(),
                    input->edit->selectedText()};
            label = box->text();
            shownChecked = box->isChecked();
            // True only when the box lies wholly between the edit's bottom and the button row's
            // top.
            belowEdit = box->geometry().top() > input->edit->geometry().bottom() &&
                        box->geometry().bottom() < input->buttons->geometry().top();
            QTest::keyClicks(input->edit, "121");
            // Clicks 4 pixels in from the box's left edge at mid height, inside the widget, which
            // the cases expect to toggle it once.
            if (c.click) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            QTest::mouseClick(input->buttons->button(c.button), Qt::LeftButton);
        });
        // Passed by reference; the prompt writes the box state back into it only on OK, as c.after
        // shows for the cancelled case.
        bool checked = c.before;
        EXPECT_EQ(
            prompter.inputLineWithOption("Save As MVL2D File", "Input estimate of inflow elevation",
                                         "1.0", "Number from a peripheral node", checked),
            c.text);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.title, QString("Save As MVL2D File"));
        EXPECT_EQ(seen.prompt, QString("Input estimate of inflow elevation"));
        EXPECT_EQ(seen.text, QString("1.0"));
        EXPECT_EQ(seen.selected, QString("1.0"));
        EXPECT_EQ(label, QString("Number from a peripheral node"));
        EXPECT_EQ(shownChecked, c.before);
        EXPECT_TRUE(belowEdit);
        EXPECT_EQ(checked, c.after);
    }
}

// Gives each test a fresh temporary folder, created in SetUp and removed with its contents in
// TearDown, plus a prompter named Vorn_Bed. touch and path build names inside that folder.
class QtPrompterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::uniqueTempFolder("vorn_prompter");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes a one-line file so that the name exists on disk for the overwrite and open checks.
    void touch(const std::string& name) const { std::ofstream(folder / name) << "x\n"; }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    QtPrompter prompter{"Vorn_Bed"};
};

// What the file dialog showed when it opened.
struct SeenFileDialog {
    bool seen = false;
    QString title;
    QStringList nameFilters;
    QString typedName;
    bool stayedOpen = false;  // after an accept that was refused
};

// Finds the file-name line edit of the widget-based QFileDialog by its object name; callers treat
// nullptr as a dialog they cannot drive and close it.
QLineEdit* fileNameEdit(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// As the dialog's Open or Save button does (QFileDialog's own accept is protected).
void acceptChoice(QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); }

TEST_F(QtPrompterFiles, SaveAppendsTheDefaultExtensionToANameWithoutOne) {
    SeenFileDialog seen;
    const testing::ModalAnswer answer([&seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || fileNameEdit(dialog) == nullptr) {
            modal->close();
            return;
        }
        seen = {true, dialog->windowTitle(), dialog->nameFilters(), fileNameEdit(dialog)->text()};
        fileNameEdit(dialog)->setText("result");
        acceptChoice(dialog);
    });
    const FileChoice choice{"Comma delimted files (*.csv)|*.CSV|All Files|*.*||", "csv", "",
                            path("out.csv")};
    EXPECT_EQ(prompter.saveFile(choice), path("result.csv"));
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QString("Save As"));
    EXPECT_EQ(seen.nameFilters,
              QStringList({"Comma delimted files (*.CSV *.csv)", "All Files (*.*)"}));
    EXPECT_EQ(seen.typedName, QString("out.csv"));

    // A name with an extension of its own keeps it.
    const testing::ModalAnswer withExtension([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || fileNameEdit(dialog) == nullptr) {
            modal->close();
            return;
        }
        fileNameEdit(dialog)->setText("mesh.v2");
        acceptChoice(dialog);
    });
    // mesh.v2 already has an extension, so .msh is not added.
    EXPECT_EQ(prompter.saveFile({"Mesh Files (*.msh)|*.msh||", ".msh", "Save Mesh", path("a")}),
              path("mesh.v2"));
}

// Types `name` into the save dialog and accepts; the question about the
// existing file is answered with `answer`; a dialog still open afterwards is
// cancelled.
testing::ModalAnswer saveOver(const std::string& name, QMessageBox::StandardButton answer,
                              SeenBox& question, SeenFileDialog& seen) {
    // The box is armed with the file dialog as parent before accepting, because the overwrite
    // question appears during acceptChoice. Visibility afterwards tells whether the accept was
    // refused, and rejecting then makes saveFile return nullopt.
    return testing::ModalAnswer([name, answer, &question, &seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || fileNameEdit(dialog) == nullptr) {
            modal->close();
            return;
        }
        seen.seen = true;
        fileNameEdit(dialog)->setText(QString::fromStdString(name));
        const auto questionAnswer = answerBox(question, answer, Qt::Key_unknown, dialog);
        acceptChoice(dialog);
        seen.stayedOpen = dialog->isVisible();
        if (seen.stayedOpen) dialog->reject();
    });
}

TEST_F(QtPrompterFiles, SaveAsksBeforeReplacingAnExistingFile) {
    touch("reach.bed");
    const FileChoice choice{"Vorn_Bed Files (*.bed)|*.bed|All Files (*.*)|*.*||", ".BED", "",
                            path("x.bed")};

    SeenBox refused;
    SeenFileDialog first;
    // Answering No keeps the dialog open, and the reject in saveOver then gives nullopt.
    const auto answerFirst = saveOver("reach.bed", QMessageBox::No, refused, first);
    EXPECT_EQ(prompter.saveFile(choice), std::nullopt);
    EXPECT_TRUE(refused.seen);
    EXPECT_TRUE(first.stayedOpen);

    SeenBox agreed;
    SeenFileDialog second;
    // Yes accepts the existing name, and the question's text names the file.
    const auto answerSecond = saveOver("reach.bed", QMessageBox::Yes, agreed, second);
    EXPECT_EQ(prompter.saveFile(choice), path("reach.bed"));
    EXPECT_TRUE(agreed.seen);
    EXPECT_TRUE(agreed.text.contains("reach.bed"));
    EXPECT_FALSE(second.stayedOpen);

    // A new name needs no question.
    SeenBox none;
    SeenFileDialog third;
    // fresh gets a dot and .BED appended with its case kept; fresh.BED does not exist, so no box
    // is shown.
    const auto answerThird = saveOver("fresh", QMessageBox::Yes, none, third);
    EXPECT_EQ(prompter.saveFile(choice), path("fresh.BED"));
    EXPECT_FALSE(none.seen);
}

// The first accept of missing.bed is refused with a message answered OK, and the dialog stays
// open; the second accept of the existing reach.bed returns it. The *.ice filter does not stop a
// typed .bed name, and the empty default extension adds nothing.
TEST_F(QtPrompterFiles, OpenTakesOnlyAnExistingFile) {
    touch("reach.bed");
    SeenFileDialog seen;
    SeenBox notFound;
    const testing::ModalAnswer answer([&seen, &notFound](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || fileNameEdit(dialog) == nullptr) {
            modal->close();
            return;
        }
        seen = {true, dialog->windowTitle(), dialog->nameFilters(), {}};
        fileNameEdit(dialog)->setText("missing.bed");
        // Armed before the accept that brings up the not-found message.
        const auto notFoundAnswer = answerBox(notFound, QMessageBox::Ok, Qt::Key_unknown, dialog);
        acceptChoice(dialog);
        seen.stayedOpen = dialog->isVisible();
        fileNameEdit(dialog)->setText("reach.bed");
        acceptChoice(dialog);
    });
    const FileChoice choice{"Ice Topography Files (*.ice)|*.ice|All Files|*.*||", "",
                            "Select an ice topography file", path("start.ice")};
    EXPECT_EQ(prompter.openFile(choice), path("reach.bed"));
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, QString("Select an ice topography file"));
    // Here *.ice is listed before its upper-case twin *.ICE.
    EXPECT_EQ(seen.nameFilters,
              QStringList({"Ice Topography Files (*.ice *.ICE)", "All Files (*.*)"}));
    EXPECT_TRUE(notFound.seen);
    EXPECT_TRUE(seen.stayedOpen);
}

// Closing either dialog without accepting gives nullopt. The open case also passes an empty title
// and initial path, and a filter string without the trailing separators.
TEST_F(QtPrompterFiles, CancelReturnsNothing) {
    const testing::ModalAnswer closeOpen([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(prompter.openFile({"Mesh Files (*.msh)|*.msh", "", "", ""}), std::nullopt);
    const testing::ModalAnswer closeSave([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(prompter.saveFile({"Mesh Files (*.msh)|*.msh||", ".msh", "", path("m.msh")}),
              std::nullopt);
}

}  // namespace
}  // namespace vorn
