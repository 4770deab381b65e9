/*
 * Holds the window shared by the programs, which subclass it and fill in the virtual hooks. The
 * constructor builds the actions from the command table, puts a DrawingView over mapping_ and
 * background_ in the middle, adds the status bar, binds the frame commands, fills the recent-file
 * menu from settings_ and installs an application-wide event filter for the lock keys. Open, New,
 * recent files and closing first call the program's saveModified, then openPath or
 * makeNewDocument, then update the caption and the list. Printing draws through drawPage, which
 * restores mapping_ afterwards. The progress dialog is created by the first callback call and
 * removed only by endProgress.
 */
#include "apps/shell/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "platform/Prompter.h"
#include "platform/qt/AppSettings.h"

// The programs' icons are compiled into this static library; their
// registration must be called explicitly or the linker drops it.
static void registerAppIcons() { Q_INIT_RESOURCE(app_icons); }

namespace vorn::shell {

namespace {

// The progress dialog's scale, and how often it lets the window repaint.
constexpr int kProgressSteps = 1000;
// The elapsed-time gate in progressCallback lets events run at most about once every 50 ms.
constexpr qint64 kProgressPaintMilliseconds = 50;

QStringList toQStrings(const std::vector<std::string>& paths) {
    QStringList list;
    for (const std::string& path : paths) list.append(QString::fromStdString(path));
    return list;
}

}  // namespace

std::string appIconResource(const std::string& name) { return ":/app/" + name + ".svg"; }

// E.g. "Vorn_Bed Files (*.bed)" with ".BED" gives "Vorn_Bed Files (*.bed)|*.BED||".
std::string ProgramInfo::fileFilter() const { return filterName + "|*" + filterExtension + "||"; }

// E.g. with otherOpenFilters "Point Files (*.xyz;*.csv)|*.xyz;*.csv" this gives "Vorn_Bed Files
// (*.bed)|*.BED|Point Files (*.xyz;*.csv)|*.xyz;*.csv||".
std::string ProgramInfo::openFilter() const {
    if (otherOpenFilters.empty()) return fileFilter();
    return filterName + "|*" + filterExtension + "|" + otherOpenFilters + "||";
}

MainFrame::MainFrame(ProgramInfo info, const CommandTable& table, AppSettings& settings,
                     Prompter& user, QWidget* parent)
    : QMainWindow(parent), info_(std::move(info)), table_(table), settings_(settings), user_(user) {
    loadShellResources();
    // A function-local static runs the registration once per process, however many windows are
    // made.
    static const bool iconsLoaded = [] {
        registerAppIcons();
        return true;
    }();
    (void)iconsLoaded;
    if (!info_.icon.empty()) setWindowIcon(QIcon(QString::fromStdString(info_.icon)));
    // commands_ must exist before bindShellCommands and showRecentFiles, which look up actions and
    // the recent-file menu in it.
    commands_ = buildCommands(table, *this);
    view_ = new DrawingView(mapping_, this);
    view_->setBackground(&background_);
    setCentralWidget(view_);
    // The view draws through this lambda, so the program's drawScene override is what paints the
    // screen.
    view_->setScenePass([this](Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) {
        return drawScene(canvas, surface, mapping);
    });
    connect(view_, &DrawingView::statusText, this, &MainFrame::setStatusText);
    buildStatusBar();
    bindShellCommands();
    showRecentFiles();
    // Application-wide, so lock keys are seen whichever widget has the focus; the destructor
    // removes the filter.
    qApp->installEventFilter(this);
    // A first size that leaves the desktop around it visible.
    const QSize available = screen()->availableGeometry().size();
    // E.g. an available 1920 by 1040 area gives 1440 by 780; small screens still get at least 640
    // by 480.
    resize(std::max(640, available.width() * 3 / 4), std::max(480, available.height() * 3 / 4));
}

MainFrame::~MainFrame() {
    // qApp can already be gone when the window is destroyed after the application object.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

void MainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    messagePane_ = new QLabel(QString::fromStdString(info_.idleText), bar);
    // A minimum width of 1 keeps a long message from setting the status bar's minimum width.
    messagePane_->setMinimumWidth(1);
    // Pane 0 stretches; status tips shown while hovering hide it until they end.
    bar->addWidget(messagePane_, 1);
    for (std::size_t i = 0; i < kIndicators.size(); ++i) {
        indicators_[i] = new QLabel(QString::fromLatin1(kIndicators[i]), bar);
        indicators_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicators_[i]->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(indicators_[i]);
    }
    // locks_ starts all false, so every indicator starts disabled until its key is pressed.
    showIndicators();
}

void MainFrame::showIndicators() {
    for (std::size_t i = 0; i < indicators_.size(); ++i) indicators_[i]->setEnabled(locks_[i]);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int index = key == Qt::Key_CapsLock     ? 0
                          : key == Qt::Key_NumLock    ? 1
                          : key == Qt::Key_ScrollLock ? 2
                                                      : -1;
        // One key press reaches several objects on its way; count it once.
        if (index >= 0 && watched == QApplication::focusWidget()) {
            locks_[static_cast<std::size_t>(index)] = !locks_[static_cast<std::size_t>(index)];
            showIndicators();
        }
    }
    // The base result is returned, so the key press still reaches its widget.
    return QMainWindow::eventFilter(watched, event);
}

QAction& MainFrame::requireAction(CommandId command) const {
    QAction* found = action(command);
    if (found == nullptr)
        throw std::logic_error(info_.title + " has no command " + describe(command) +
                               " in its table");
    return *found;
}

void MainFrame::bind(CommandId command, std::function<void()> handler) {
    QAction& target = requireAction(command);
    target.setEnabled(true);
    // Each bind adds a connection, so binding a command twice runs both handlers.
    connect(&target, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

void MainFrame::bindShellCommands() {
    bind(FrameCommand::New, [this] { newDocument(); });
    bind(FrameCommand::Open, [this] { onOpenCommand(); });
    bind(FrameCommand::Print, [this] { print(); });
    bind(FrameCommand::PrintPreview, [this] { preview(); });
    bind(FrameCommand::PrintSetup, [this] { printJob_.setup(this); });
    bind(FrameCommand::Exit, [this] { close(); });
    bind(FrameCommand::About, [this] { makeAboutBox()->exec(); });
    // Both toggles start checked because the bars start visible; the toolbar toggle is wired only
    // when the toolbar exists.
    if (QAction* toggle = action(FrameCommand::ToggleToolBar); toggle != nullptr && toolBar()) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, toolBar(), &QToolBar::setVisible);
    }
    if (QAction* toggle = action(FrameCommand::ToggleStatusBar); toggle != nullptr) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    }
    if (RecentFileMenu* recent = recentFileMenu(); recent != nullptr)
        recent->onChosen([this](const QString& path) { openRecent(path); });
}

void MainFrame::showRecentFiles() {
    if (RecentFileMenu* recent = recentFileMenu(); recent != nullptr)
        recent->setFiles(toQStrings(settings_.recentFiles().entries()));
}

bool MainFrame::startUp(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        makeNewDocument();
        updateCaption();
        return true;
    }
    return openDocument(arguments.front());
}

bool MainFrame::openDocument(const QString& path) {
    const std::string file = path.toStdString();
    const bool opened = openPath(file);
    // Closes any progress dialog the load opened, whether or not it succeeded; the caption and the
    // redraw also follow a failed open.
    endProgress();
    if (opened) {
        settings_.addRecentFile(file);
        showRecentFiles();
    }
    updateCaption();
    view_->redraw();
    return opened;
}

void MainFrame::openRecent(const QString& path) {
    if (!saveModified()) return;
    if (openDocument(path)) return;
    // A recent file that can no longer be opened is dropped from the list.
    settings_.removeRecentFile(path.toStdString());
    showRecentFiles();
}

void MainFrame::onOpenCommand() {
    if (!saveModified()) return;
    const std::optional<std::string> file =
        user_.openFile({info_.openFilter(), info_.filterExtension, "", ""});
    if (file) openDocument(QString::fromStdString(*file));
}

bool MainFrame::newDocument() {
    if (!saveModified()) return false;
    makeNewDocument();
    updateCaption();
    view_->redraw();
    return true;
}

void MainFrame::documentSaved(const std::string& path) {
    settings_.addRecentFile(path);
    showRecentFiles();
    updateCaption();
}

void MainFrame::updateCaption() {
    setWindowTitle(QString::fromStdString(documentTitle() + " - " + info_.title));
}

QString MainFrame::statusText() const { return messagePane_->text(); }

void MainFrame::setStatusText(const QString& text) {
    messagePane_->setText(text);
    // Repainting at once shows the text even while long work keeps the event loop from running.
    messagePane_->repaint();
}

std::unique_ptr<QDialog> MainFrame::makeAboutBox() {
    auto box = std::make_unique<QDialog>(this);
    box->setWindowTitle(QString::fromStdString(info_.aboutCaption));
    box->setModal(true);
    auto* icon = new QLabel(box.get());
    icon->setPixmap(windowIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    for (const std::string& line : {info_.versionLine, info_.dateLine})
        lines->addWidget(new QLabel(QString::fromStdString(line), box.get()));
    lines->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(lines, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    auto* layout = new QVBoxLayout(box.get());
    layout->addLayout(top);
    layout->addWidget(buttons);
    return box;
}

void MainFrame::drawPage(Canvas& canvas, int logicalWidth, int logicalHeight) {
    // A page refits the document's mapping to the paper; the screen keeps its view.
    const ViewMapping kept = mapping_;
    PassSurface surface;
    surface.target = DrawTarget::Printer;
    surface.logicalWidth = logicalWidth;
    surface.logicalHeight = logicalHeight;
    drawScene(canvas, surface, mapping_);
    mapping_ = kept;
    view_->redraw();
}

void MainFrame::print() {
    const std::string error = printJob_.print(
        this, [this](Canvas& canvas, int width, int height) { drawPage(canvas, width, height); });
    // An empty string from print means success.
    if (!error.empty()) user_.message(error, Buttons::ok, MessageIcon::error);
}

void MainFrame::preview() {
    printJob_.preview(
        this, [this](Canvas& canvas, int width, int height) { drawPage(canvas, width, height); });
}

std::string MainFrame::printToPdf(const std::string& path) {
    return printJob_.printToPdf(
        path, [this](Canvas& canvas, int width, int height) { drawPage(canvas, width, height); });
}

ProgressCallback MainFrame::progressCallback() {
    return [this](const char* stage, double fraction) {
        // The dialog is built on the first call after endProgress, so allowProgressCancel must
        // come before the operation's first report.
        if (!progress_) {
            progress_ = new QProgressDialog(this);
            progress_->setWindowTitle(QString::fromStdString(info_.title));
            if (progressCancellable_) {
                // Only the dialog takes input while the work runs: the
                // modeless dialogs beside the window are held off too.
                progress_->setWindowModality(Qt::ApplicationModal);
                connect(progress_, &QProgressDialog::canceled, this,
                        [this] { progressCancelled_ = true; });
            } else {
                progress_->setCancelButton(nullptr);
            }
            progress_->setRange(0, kProgressSteps);
            // With a minimum duration of 500 ms, short work finishes without the dialog appearing.
            progress_->setMinimumDuration(500);
            // Without auto close and auto reset, reaching the end of the range neither hides nor
            // resets the dialog; only endProgress removes it.
            progress_->setAutoClose(false);
            progress_->setAutoReset(false);
            progressClock_ = std::make_unique<QElapsedTimer>();
            progressClock_->start();
        }
        if (stage != nullptr) progress_->setLabelText(QString::fromUtf8(stage));
        // The fraction is clamped, then scaled to the 1000 steps, e.g. 0.4237 gives 423 and 1.2
        // gives 1000.
        progress_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kProgressSteps));
        // Painting after every step would cost more than the work itself.
        if (progressClock_->elapsed() >= kProgressPaintMilliseconds) {
            // A Cancel button needs its click; the modal dialog on screen
            // keeps that input from every other window.
            if (progressCancellable_ && progress_->isVisible())
                QCoreApplication::processEvents();
            else
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            progressClock_->restart();
        }
    };
}

void MainFrame::endProgress() {
    // deleteLater defers the deletion to the event loop; the QPointer member is cleared at once
    // either way.
    if (progress_) progress_->deleteLater();
    progress_ = nullptr;
    progressClock_.reset();
    progressCancellable_ = false;
    // The cancel flags are cleared here, so progressCancelled() must be read before endProgress.
    progressCancelled_ = false;
}

void MainFrame::allowProgressCancel() {
    // Removing any earlier dialog first makes the next callback build a new one with a Cancel
    // button.
    endProgress();
    progressCancellable_ = true;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!saveModified()) {
        event->ignore();
        return;
    }
    // Settings are flushed only when the close goes ahead; a cancelled save question keeps the
    // window open.
    settings_.flush();
    event->accept();
}

}  // namespace vorn::shell
