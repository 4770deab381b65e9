/*
 * Runs an editor program: it names the application, builds settings, prompter and window, passes
 * startUp the command line without the program's own path, and returns 1 if startUp fails;
 * otherwise it runs the event loop and returns its code.
 */
#include "apps/shell/EditorProgram.h"

#include <QApplication>
#include <QIcon>

#include "apps/shell/EditorWindow.h"
#include "platform/qt/AppSettings.h"
#include "platform/qt/QtPrompter.h"

namespace vorn::shell {

int runEditorProgram(EditorKind kind, int argc, char** argv) {
    QApplication application(argc, argv);
    const ProgramInfo info = editorProgramInfo(kind);
    QApplication::setApplicationName(QString::fromStdString(info.title));
    QApplication::setOrganizationName(AppSettings::kOrganisation);

    AppSettings settings(info.title, info.recentFileCount);
    QtPrompter prompter(info.title);
    EditorWindow window(kind, settings, prompter);
    prompter.setParent(&window);
    QApplication::setWindowIcon(window.windowIcon());

    QStringList arguments = QApplication::arguments();
    // The first argument is the program's own path; startUp sees only what the user passed.
    arguments.removeFirst();
    if (!window.startUp(arguments)) return 1;
    window.show();
    const int code = QApplication::exec();
    // Settings are written out only after the event loop has returned, once the window is done
    // changing them.
    settings.flush();
    return code;
}

}  // namespace vorn::shell
