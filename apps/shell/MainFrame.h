#pragma once
// The main window of the three programs: menus, keys and toolbar from the
// program's command table, the drawing view in the middle, the status bar,
// the About box, the recent-file list, printing and the progress dialog. What
// differs between the programs is the ProgramInfo and the virtual hooks.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "apps/shell/CommandBuilder.h"
#include "apps/shell/DrawingView.h"
#include "model/Tin.h"
#include "platform/qt/PrintJob.h"
#include "render/BackgroundImage.h"

class QDialog;
class QElapsedTimer;
class QProgressDialog;

namespace vorn {
class AppSettings;
class Prompter;
}  // namespace vorn

namespace vorn::shell {

// What tells one program's shell from another's.
struct ProgramInfo {
    std::string title;     // application title, e.g. "Vorn_Bed"
    std::string idleText;  // the message pane's text when nothing else is shown
    std::size_t recentFileCount = 4;
    std::string aboutCaption;
    std::string versionLine;
    std::string dateLine;
    // The document template's filter name and extension, which the Open and
    // Save As dialogs offer, e.g. "Vorn_Bed Files (*.bed)" and ".BED".
    std::string filterName;
    std::string filterExtension;
    std::string icon;  // resource path of the application icon, e.g. appIconResource("vorn_bed")

    // Further files Open reads beside the template's, in the Prompter's form
    // without the closing "|": "Point Files (*.xyz;*.csv)|*.xyz;*.csv".
    std::string otherOpenFilters;

    // The filter in the form the Prompter takes: "Name (*.ext)|*.ext||".
    std::string fileFilter() const;
    // Open's filter: the template's first, then the other files it reads.
    std::string openFilter() const;
};

// Resource path of a program's icon in the shell's resources, e.g. ":/app/vorn_bed.svg".
std::string appIconResource(const std::string& name);

class MainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Indicator panes right of the message pane, left to right.
    static constexpr std::array<const char*, 3> kIndicators{"CAP", "NUM", "SCRL"};

    // `settings` and `user` must outlive the window; the recent-file list
    // shown is the settings' list.
    MainFrame(ProgramInfo info, const CommandTable& table, AppSettings& settings, Prompter& user,
              QWidget* parent = nullptr);
    ~MainFrame() override;

    const ProgramInfo& info() const { return info_; }
    // The table the menus were built from (the programs' tables live as long as the program).
    const CommandTable& commandTable() const { return table_; }
    DrawingView& view() { return *view_; }
    ViewMapping& mapping() { return mapping_; }
    // The command's action, or null when the program's table lacks it.
    QAction* action(CommandId command) const { return commands_.action(command); }
    QToolBar* toolBar() const { return commands_.toolBar; }
    RecentFileMenu* recentFileMenu() const { return commands_.recentFiles.get(); }
    AppSettings& settings() { return settings_; }
    Prompter& user() { return user_; }
    PrintJob& printJob() { return printJob_; }
    // The program's one background photograph, which its view draws and nudges.
    BackgroundImage& background() { return background_; }

    // Start-up after the window is made: no argument makes a new document, a
    // path opens that file. False when the file could not be opened (the
    // document has told the user why); the program should then end.
    bool startUp(const QStringList& arguments);

    // Opens a file through the program's hook; on success the file goes to
    // the top of the recent-file list and the caption follows the document.
    bool openDocument(const QString& path);
    // New document, after the save question; false when the user cancelled.
    bool newDocument();
    // After the program saved its document to `path`.
    void documentSaved(const std::string& path);
    // The caption "title - program", from the document's title.
    void updateCaption();

    // The message pane: its text, and replacing it (the readouts).
    QString statusText() const;
    void setStatusText(const QString& text);
    QLabel* indicatorPane(int index) const { return indicators_[static_cast<std::size_t>(index)]; }

    // The About box, modal when shown with exec(); made for each showing.
    std::unique_ptr<QDialog> makeAboutBox();

    // The page drawn by Print, Print Preview and printToPdf: the scene with
    // the print margins, the document's mapping kept as it was.
    void drawPage(Canvas& canvas, int logicalWidth, int logicalHeight);
    // The page into a PDF file through the print path; empty or why it failed.
    std::string printToPdf(const std::string& path);

    // A callback for the document's long operations: shows a progress dialog
    // and keeps the window painted. endProgress() closes it.
    ProgressCallback progressCallback();
    void endProgress();
    // The next progress dialog, up to endProgress(), has a Cancel button and
    // keeps every other window from input while it is up: for operations
    // that ask progressCancelled() and stop.
    void allowProgressCancel();
    // Cancel was pressed since allowProgressCancel().
    bool progressCancelled() const { return progressCancelled_; }

    // Runs `handler` when the command's action is triggered, and enables the
    // action. Binding is a promise that the command does something, so an id
    // the program's table lacks (another program's id, even one whose number
    // the table uses, or a frame id the program does not offer) is a fault of
    // the program, not a choice: it throws std::logic_error naming the id.
    void bind(CommandId command, std::function<void()> handler);
    // The action of a command the program's table must have; throws
    // std::logic_error like bind() when it lacks it.
    QAction& requireAction(CommandId command) const;
    // The program's draw pass, as exports and prints run it.
    PassResult paintScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) {
        return drawScene(canvas, surface, mapping);
    }

protected:
    // --- The program's part ---
    // Reads the file into the document; false (after telling the user) when it cannot.
    virtual bool openPath(const std::string& path) = 0;
    virtual void makeNewDocument() = 0;
    // The document's save question; false when the user cancelled.
    virtual bool saveModified() = 0;
    virtual PassResult drawScene(Canvas& canvas, const PassSurface& surface,
                                 ViewMapping& mapping) = 0;
    virtual std::string documentTitle() const = 0;
    // "Open...": the save question, the file dialog with the template's filter, then open.
    virtual void onOpenCommand();

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStatusBar();
    void bindShellCommands();
    void showRecentFiles();
    void openRecent(const QString& path);
    void showIndicators();
    void print();
    void preview();

    ProgramInfo info_;
    const CommandTable& table_;
    AppSettings& settings_;
    Prompter& user_;
    ViewMapping mapping_;
    BuiltCommands commands_;
    DrawingView* view_ = nullptr;
    QLabel* messagePane_ = nullptr;
    std::array<QLabel*, 3> indicators_{};
    // Lock keys as the last key events reported them: Qt has no portable query.
    std::array<bool, 3> locks_{};
    PrintJob printJob_;
    BackgroundImage background_;
    QPointer<QProgressDialog> progress_;
    std::unique_ptr<QElapsedTimer> progressClock_;
    bool progressCancellable_ = false;
    bool progressCancelled_ = false;
};

}  // namespace vorn::shell
