#include "apps/shell/ExportCommands.h"

#include <QAction>
#include <QMenu>
#include <cctype>
#include <cmath>

#include "apps/export/SceneExport.h"
#include "apps/shell/BusyCursor.h"
#include "apps/shell/EditorWindow.h"
#include "apps/shell/ExportImageDialog.h"
#include "apps/shell/MeshWindow.h"
#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The export's errors are phrases; a message box shows a sentence.
std::string sentence(std::string text) {
    if (text.empty()) return text;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.back() != '.') text += '.';
    return text;
}

// Runs the export on a copy of the view's mapping, so the window keeps what it
// shows and is not redrawn; tells the user when it failed or fell short.
void runExport(MainFrame& window, ExportRequest request) {
    const ScenePainter painter = [&window](Canvas& canvas, const PassSurface& surface,
                                           ViewMapping& mapping) {
        return window.paintScene(canvas, surface, mapping);
    };
    ExportOutcome outcome;
    {
        // Drawing a large image takes a while and shows nothing until it is written.
        const BusyCursor busy;
        outcome = exportScene(request, painter, window.mapping());
    }
    if (!outcome.error.empty()) {
        window.user().message(sentence(outcome.error), Buttons::ok, MessageIcon::warning);
        return;
    }
    for (const std::string& note : outcome.notes)
        window.user().message(sentence(note), Buttons::ok, MessageIcon::information);
}

ExportRequest windowRequest(MainFrame& window, const std::string& path) {
    ExportRequest request;
    request.path = path;
    request.clientWidth = window.view().width();
    request.clientHeight = window.view().height();
    return request;
}

bool isVectorFormat(ExportFormat format) {
    return format == ExportFormat::Emf || format == ExportFormat::Svg ||
           format == ExportFormat::Pdf;
}

// What "Set properties of image" starts from: the window's size and the world
// units one of its pixels covered at the last draw.
ExportImageWindow exportedWindow(MainFrame& window, const std::string& extension) {
    const ViewMapping& shown = window.mapping();
    ExportImageWindow exported;
    exported.screenPixelSize = shown.transform.scale * kTwipsPerInch / window.view().logicalDpiX();
    exported.clientWidth = window.view().width();
    exported.clientHeight = window.view().height();
    exported.plotWorldWidth = std::fabs(shown.box.width());
    exported.extension = extension;
    return exported;
}

CropAnnotation editorCrop(EditorWindow& window) {
    const AnnotationSettings& shown = window.scene().annotation;
    CropAnnotation crop;
    crop.axes = shown.axes;
    crop.legendColumn = shown.colourLegend || shown.distanceScale || shown.title;
    crop.bedEditor = window.kind() == EditorKind::Bed;
    return crop;
}

}  // namespace

void exportPicture(MainFrame& window, const CropAnnotation& crop, const std::string& crs) {
    FileChoice choice;
    choice.title = kExportTitle;
    choice.initialName = kExportDefaultName;
    choice.defaultExtension = ".emf";
    choice.filter = kExportFilter;
    const std::optional<std::string> path = window.user().saveFile(choice);
    if (!path) return;

    ExportRequest request = windowRequest(window, *path);
    if (!isVectorFormat(exportFormatOf(*path))) {
        ExportImageDialog dialog(exportedWindow(window, lowerCaseExtension(*path)), window.user(),
                                 &window);
        if (dialog.exec() != QDialog::Accepted) return;
        const ExportImageSettings& chosen = dialog.settings();
        request.width = chosen.width;
        request.height = chosen.height;
        request.worldFile = chosen.worldFile;
        request.geoTiff = chosen.geoTiff;
        request.crop = crop;
        request.crs = crs;
    }
    runExport(window, request);
}

void saveAsMetafile(MainFrame& window) {
    FileChoice choice;
    choice.initialName = kMetafileDefaultName;
    choice.defaultExtension = ".emf";
    choice.filter = kMetafileFilter;
    const std::optional<std::string> path = window.user().saveFile(choice);
    if (!path) return;
    // The metafile is written whatever the name's extension says.
    ExportRequest request = windowRequest(window, *path);
    if (exportFormatOf(*path) != ExportFormat::Emf) request.path += ".emf";
    runExport(window, request);
}

void bindExportCommands(EditorWindow& window) {
    const bool bed = window.kind() == EditorKind::Bed;
    const CommandId exportCommand =
        withEditorCommands(window.kind(), []<class Id> { return CommandId(Id::Export); });
    window.bind(exportCommand, [&window, bed] {
        // The bed editor exports only once a file was opened.
        if (bed && !window.document().fileOpened()) return;
        exportPicture(window, editorCrop(window), window.document().crs());
    });
    if (!bed) return;
    window.bind(BedCommand::SaveAsMetafile, [&window] { saveAsMetafile(window); });
    // The entry is greyed until then, checked as its menu opens.
    QAction* entry = &window.requireAction(BedCommand::Export);
    for (QObject* owner : entry->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, entry, [&window, entry] {
                entry->setEnabled(window.document().fileOpened());
            });
}

void bindExportCommands(MeshWindow& window) {
    CropAnnotation crop;
    crop.meshGenerator = true;
    window.bind(MeshCommand::Export,
                [&window, crop] { exportPicture(window, crop, window.bedCrs()); });
}

}  // namespace vorn::shell
