// The shared main window through a stand-in program whose document is a flag
// and a title, so that what is checked is the frame's own bookkeeping.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "apps/shell/MainFrame.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/AppSettings.h"
#include "tests/PdfPages.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

// Builds the program description the frame is constructed with. The caption, status bar and About
// box tests below compare these strings verbatim, so a change here needs the matching change in
// those expectations.
ProgramInfo testInfo() {
    ProgramInfo info;
    info.title = "Vorn_Bed";
    info.idleText = "For Help, press F1";
    info.aboutCaption = "About Vorn_Bed";
    info.versionLine = "Vorn_Bed Version 1.25";
    info.dateLine = "January 11, 2006";
    info.filterName = "Vorn_Bed Files (*.bed)";
    info.filterExtension = ".BED";
    return info;
}

// Derived frame whose document hooks are plain members. Tests decide which paths open
// (`readable`), whether closing asks a question (`modified`) and what the caption shows (`title`),
// and can read back each draw target a pass was given.
class StandInFrame : public MainFrame {
public:
    StandInFrame(AppSettings& settings, Prompter& user)
        : MainFrame(testInfo(), bedCommands(), settings, user) {}

    // Paths that openPath accepts. makeFile adds to it, and erasing a path makes a later open of
    // that path fail.
    std::set<std::string> readable;
    bool modified = false;
    std::string title = "Untitled";
    // Gets one entry per drawScene call, in call order, so back() is the target of the most recent
    // pass.
    std::vector<DrawTarget> targets;

protected:
    // Succeeds only for registered paths and takes the caption from the file-name part, so
    // ".../reach.bed" gives "reach.bed".
    bool openPath(const std::string& path) override {
        if (readable.count(path) == 0) return false;
        title = fs::path(path).filename().string();
        return true;
    }
    void makeNewDocument() override { title = "Untitled"; }
    // Asks only when `modified` is set. Any answer but cancel lets the close go on, so "no" closes
    // without saving.
    bool saveModified() override {
        return !modified || user().askYesNoCancel("Save?") != Answer::cancel;
    }
    // Records the target, replaces the mapping's box with a fixed one and draws a single line. The
    // printing test relies on that replacement to show that the frame restores its own box
    // afterwards.
    PassResult drawScene(Canvas& canvas, const PassSurface& surface,
                         ViewMapping& mapping) override {
        targets.push_back(surface.target);
        mapping.box = WorldBox{-5, -5, 5, 5};  // a pass refits the mapping, as real ones do
        canvas.setPen(Pen{PenStyle::Solid, 1, Rgb{0, 0, 0}});
        canvas.drawLine(CanvasPoint{0, 0}, CanvasPoint{100, 100});
        return {true, {}};
    }
    std::string documentTitle() const override { return title; }
};

// Each test gets a fresh temporary folder holding the settings file, a scripted prompter and a
// frame. The members are declared in the order the constructor needs them, since the frame takes
// `settings` and `user`. The 4 given to the settings is the recent-file limit the test below
// checks.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest()
        : folder(vorn::testing::madeTempFolder("mainframe")),
          settings((folder / "settings.ini").string(), "Vorn_Bed", 4),
          frame(settings, user) {}
    // Removes the temporary folder and everything the test wrote into it.
    ~MainFrameTest() override { fs::remove_all(folder); }

    // Writes a small file into the folder and registers its path as readable, so openDocument on
    // the returned path succeeds.
    std::string makeFile(const std::string& name) {
        const std::string path = (folder / name).string();
        std::ofstream(path) << "1 0 0 0 0\n";
        frame.readable.insert(path);
        return path;
    }

    fs::path folder;
    AppSettings settings;
    ScriptedPrompter user;
    StandInFrame frame;
};

// The caption is built as the document title, then " - ", then the program title. A startup
// argument naming a file that is not in `readable` makes startUp return false.
TEST_F(MainFrameTest, CaptionFollowsTheDocumentTitle) {
    ASSERT_TRUE(frame.startUp({}));
    EXPECT_EQ(frame.windowTitle(), "Untitled - Vorn_Bed");
    ASSERT_TRUE(frame.openDocument(QString::fromStdString(makeFile("reach.bed"))));
    EXPECT_EQ(frame.windowTitle(), "reach.bed - Vorn_Bed");
    EXPECT_FALSE(frame.startUp({QString::fromStdString((folder / "missing.bed").string())}));
}

// Opening f1 to f5 in turn leaves the list newest first as f5, f4, f3, f2. The limit of four
// pushes f1 out.
TEST_F(MainFrameTest, RecentFilesKeepTheNewestFourAndDropOneThatFailsToOpen) {
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) {
        files.push_back(makeFile("f" + std::to_string(i) + ".bed"));
        ASSERT_TRUE(frame.openDocument(QString::fromStdString(files.back())));
    }
    const std::vector<std::string> expected{files[4], files[3], files[2], files[1]};
    EXPECT_EQ(settings.recentFiles().entries(), expected);
    ASSERT_NE(frame.recentFileMenu(), nullptr);
    ASSERT_EQ(frame.recentFileMenu()->fileActions().size(), 4);

    // The list survives in the settings file for the next run.
    settings.flush();
    AppSettings reread((folder / "settings.ini").string(), "Vorn_Bed", 4);
    EXPECT_EQ(reread.recentFiles().entries(), expected);

    // An entry that no longer opens leaves the list.
    frame.readable.erase(files[2]);
    // Menu index 2 is f3, since the list runs f5, f4, f3, f2. f3 is no longer readable, so its
    // open fails and the frame drops it from both the settings and the menu.
    frame.recentFileMenu()->fileActions()[2]->trigger();
    EXPECT_EQ(settings.recentFiles().entries(),
              (std::vector<std::string>{files[4], files[3], files[1]}));
    EXPECT_EQ(frame.recentFileMenu()->fileActions().size(), 3);
}

// With the document modified, cancel keeps the window, and exactly one question has been asked.
// Exit then goes through the same question, and answering no closes the window.
TEST_F(MainFrameTest, ClosingAsksTheSaveQuestionAndCancelKeepsTheWindow) {
    frame.startUp({});
    frame.show();
    frame.modified = true;
    user.answer(Answer::cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(user.messages().size(), 1u);

    user.answer(Answer::no);
    frame.action(FrameCommand::Exit)->trigger();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(user.messages().size(), 2u);
}

// The stand-in runs the bed editor's table. Binding is checked against it by
// id, not by number: 32839 is the bed's Export but the mesh generator's Open
// Ice, and 32825 the bed's background switch but the ice editor's thickness.
TEST_F(MainFrameTest, BindingAnIdTheTableLacksThrowsAndConnectsNothing) {
    // Export belongs to the bed table and gets a counting handler. Each id in `lacking` belongs to
    // another program's table or is default-constructed.
    int exports = 0;
    frame.bind(BedCommand::Export, [&exports] { ++exports; });
    int strays = 0;
    const CommandId lacking[] = {MeshCommand::OpenIce, IceCommand::SetThicknessEverywhere,
                                 MeshCommand::BisectBoundarySegment, CommandId{}};
    for (const CommandId id : lacking) {
        SCOPED_TRACE(describe(id));
        EXPECT_EQ(frame.action(id), nullptr);
        // bind must throw a logic_error whose message names the program title and the described
        // id. Reaching ADD_FAILURE means bind returned normally.
        try {
            frame.bind(id, [&strays] { ++strays; });
            ADD_FAILURE() << "bound";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("Vorn_Bed has no command " + describe(id)),
                      std::string::npos)
                << error.what();
        }
        EXPECT_THROW(frame.requireAction(id), std::logic_error);
    }
    // Export's handler runs once. Background has no handler bound here, and `strays` staying 0
    // shows the failed binds connected nothing.
    frame.action(BedCommand::Export)->trigger();
    frame.action(BedCommand::Background)->trigger();
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(strays, 0);
}

// The message pane starts with the idle text from testInfo. Each of the three indicator panes
// shows its kIndicators text and is disabled.
TEST_F(MainFrameTest, StatusBarHasTheMessagePaneAndGreyedIndicators) {
    EXPECT_EQ(frame.statusText(), "For Help, press F1");
    frame.setStatusText("x = 10, y = 20");
    EXPECT_EQ(frame.statusText(), "x = 10, y = 20");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.indicatorPane(i)->text(), MainFrame::kIndicators[static_cast<size_t>(i)]);
        EXPECT_FALSE(frame.indicatorPane(i)->isEnabled());
    }
}

// Both toggles start checked. The frame is shown first because a child widget reports not visible
// while its window is hidden.
TEST_F(MainFrameTest, ViewTogglesHideAndShowToolbarAndStatusBar) {
    frame.show();
    QAction* toolbar = frame.action(FrameCommand::ToggleToolBar);
    QAction* status = frame.action(FrameCommand::ToggleStatusBar);
    ASSERT_TRUE(toolbar && status);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(status->isChecked());
    toolbar->trigger();
    status->trigger();
    EXPECT_FALSE(frame.toolBar()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    toolbar->trigger();
    EXPECT_TRUE(frame.toolBar()->isVisible());
}

// makeAboutBox hands over ownership of a modal dialog. The version and date lines are looked for
// among the texts of all its child labels.
TEST_F(MainFrameTest, AboutBoxShowsVersionAndDate) {
    const std::unique_ptr<QDialog> about = frame.makeAboutBox();
    EXPECT_EQ(about->windowTitle(), "About Vorn_Bed");
    EXPECT_TRUE(about->isModal());
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Vorn_Bed Version 1.25"));
    EXPECT_TRUE(texts.contains("January 11, 2006"));
}

// printToPdf returns an empty string on success, and the last pass ran for the Printer. drawScene
// replaced the box with (-5,-5,5,5), yet the screen mapping keeps its box and its fit flag, and
// the PDF has one page.
TEST_F(MainFrameTest, PrintingDrawsOnePageForThePrinterAndKeepsTheScreenBox) {
    const WorldBox shown{100, 200, 300, 400};
    frame.mapping().box = shown;
    frame.mapping().fit = false;
    const fs::path pdf = folder / "page.pdf";
    ASSERT_EQ(frame.printToPdf(pdf.string()), "");

    ASSERT_FALSE(frame.targets.empty());
    EXPECT_EQ(frame.targets.back(), DrawTarget::Printer);
    EXPECT_EQ(frame.mapping().box.xmin, shown.xmin);
    EXPECT_EQ(frame.mapping().box.ymax, shown.ymax);
    EXPECT_FALSE(frame.mapping().fit);

    const testing::PdfSummary written = testing::readPdfSummary(pdf);
    EXPECT_TRUE(written.isPdf);
    EXPECT_EQ(written.pages, 1);
}

// A fraction of 0.5 puts the dialog at half its maximum. After endProgress, posted DeferredDelete
// events are delivered before checking that no dialog child remains.
TEST_F(MainFrameTest, ProgressDialogComesAndGoes) {
    const ProgressCallback progress = frame.progressCallback();
    progress("Triangulating", 0.5);
    QProgressDialog* shown = frame.findChild<QProgressDialog*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->labelText(), "Triangulating");
    EXPECT_EQ(shown->value(), shown->maximum() / 2);
    frame.endProgress();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
}  // namespace vorn::shell
