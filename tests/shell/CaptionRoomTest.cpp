// Every dialog is wide enough for its title bar to show the whole caption.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>

#include "apps/shell/AnnotationDialog.h"
#include "apps/shell/ContourColourDialog.h"
#include "apps/shell/ExportImageDialog.h"
#include "apps/shell/GridDialog.h"
#include "apps/shell/MeshDisplayOptionsDialog.h"
#include "apps/shell/RoughnessConverterDialog.h"
#include "editors/ValueDialogs.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/CaptionRoom.h"
#include "platform/qt/LineInputDialog.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

// Each maker builds one dialog from default values. The unique_ptr destroys it after it has been
// measured, before the next one is made.
TEST(CaptionRoomTest, EveryDialogHoldsItsCaption) {
    ScriptedPrompter user;
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [&] { return std::make_unique<GridDialog>(GridFieldValues{}, user); },
        [&] {
            // The ice properties dialog takes its caption and label from valueDialogInfo, so a
            // caption changed there is covered too.
            const ValueDialogInfo info = valueDialogInfo(ValueDialog::iceProperties);
            return std::make_unique<LineInputDialog>(info.caption, info.label, "0.92");
        },
        [&] {
            return std::make_unique<LineInputDialog>("Contour Display",
                                                     "Input desired contour interval", "0.500000");
        },
        [&] {
            return std::make_unique<ContourColourDialog>(EditorKind::Bed, ContourDialogValues{},
                                                         user);
        },
        [&] {
            return std::make_unique<ContourColourDialog>(EditorKind::Ice, ContourDialogValues{},
                                                         user);
        },
        [&] { return std::make_unique<AnnotationDialog>(AnnotationDialogValues{}, user); },
        [&] { return std::make_unique<RoughnessConverterDialog>(TopoEditor::bed, user); },
        [&] {
            return std::make_unique<MeshDisplayOptionsDialog>(
                meshDisplayEntry(MeshDisplayOptions{}, 0.5), user);
        },
        [&] { return std::make_unique<ExportImageDialog>(ExportImageWindow{}, user); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<QDialog> dialog = make();
        // adjustSize lets the layout choose the dialog's width before it is compared with
        // captionRoom. The window title in the failure message names the dialog that is too
        // narrow.
        dialog->adjustSize();
        EXPECT_GE(dialog->width(), captionRoom(*dialog)) << dialog->windowTitle().toStdString();
    }
}

}  // namespace
}  // namespace vorn::shell
