#include "apps/shell/EditorValueCommands.h"

#include <functional>
#include <utility>

#include "apps/shell/EditorWindow.h"
#include "apps/shell/RoughnessConverterDialog.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"

namespace vorn::shell {

namespace {

void openRoughnessConverter(EditorWindow& window, TopoEditor editor) {
    RoughnessConverterDialog dialog(editor, window.user(), &window);
    dialog.exec();
}

// The document applies the value and updates its views, which rebuilds the
// contours; the view is redrawn even when nothing was set.
void bindValueSetter(EditorWindow& window, CommandId command, std::function<void()> set) {
    window.bind(command, [&window, set = std::move(set)] {
        set();
        window.view().redraw();
    });
}

void bindBedCommands(EditorWindow& window, CVorn_BedDoc& bed) {
    bindValueSetter(window, BedCommand::SetRoughnessEverywhere, [&bed] { bed.setRoughness(); });
    window.bind(BedCommand::RoughnessConverter,
                [&window] { openRoughnessConverter(window, TopoEditor::bed); });
}

void bindIceCommands(EditorWindow& window, CVorn_IceDoc& ice) {
    bindValueSetter(window, IceCommand::SetRoughnessEverywhere, [&ice] { ice.setIceRoughness(); });
    bindValueSetter(window, IceCommand::SetThicknessEverywhere, [&ice] { ice.setIceThickness(); });
    // The specific gravity is no drawn value: nothing to redraw.
    window.bind(IceCommand::SetGlobalIceProperties, [&ice] { ice.setGlobalIceProperties(); });
    window.bind(IceCommand::RoughnessConverter,
                [&window] { openRoughnessConverter(window, TopoEditor::ice); });
}

}  // namespace

void bindValueCommands(EditorWindow& window) {
    // The document lives as long as the window: New and Open replace its TIN only.
    if (auto* bed = dynamic_cast<CVorn_BedDoc*>(&window.document()))
        bindBedCommands(window, *bed);
    else if (auto* ice = dynamic_cast<CVorn_IceDoc*>(&window.document()))
        bindIceCommands(window, *ice);
}

}  // namespace vorn::shell
