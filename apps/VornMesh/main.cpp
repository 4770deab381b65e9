// VornMesh: the mesh generator's desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "apps/shell/MeshWindow.h"
#include "platform/qt/AppSettings.h"
#include "platform/qt/QtPrompter.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VornMesh"));
    QApplication::setOrganizationName(vorn::AppSettings::kOrganisation);
    QApplication::setApplicationVersion(QStringLiteral("2.03"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a computational mesh for the flow model from a bed topography."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("bed"),
                                 QStringLiteral("Bed topography file (.bed) to open."),
                                 QStringLiteral("[bed]"));
    parser.process(application);

    // The user's settings store and its recent-file list come before the
    // window, which shows the list in its File menu.
    const vorn::shell::ProgramInfo info = vorn::shell::meshProgramInfo();
    vorn::AppSettings settings(info.title, info.recentFileCount);
    vorn::QtPrompter user(info.title);
    vorn::shell::MeshWindow window(settings, user);
    user.setParent(&window);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/VornMesh/vornmesh.svg")));
    window.setWindowIcon(QApplication::windowIcon());

    // A file named on the command line that cannot be opened ends the
    // program; the document has said why.
    if (!window.startUp(parser.positionalArguments().mid(0, 1))) return 1;
    window.show();
    const int code = QApplication::exec();
    settings.flush();
    return code;
}
