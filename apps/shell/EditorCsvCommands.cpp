/*
 * Binds the four CSV commands of either editor to a window. Each command, when run, builds a new
 * context from the window's current TIN, user, editor kind and chosen colour parameter, so a New
 * or Open between runs is seen. The context carries the window's progress callback and a
 * grid-dialog callback whose field check runs under a busy cursor and ends the window's progress.
 */
#include "apps/shell/EditorCsvCommands.h"

#include "apps/shell/BusyCursor.h"
#include "apps/shell/EditorWindow.h"
#include "apps/shell/GridDialog.h"
#include "editors/CsvCommands.h"

namespace vorn::shell {

namespace {

CsvCommandContext contextOf(EditorWindow& window) {
    const bool ice = window.kind() == EditorKind::Ice;
    return CsvCommandContext{
        window.document().tin(), window.user(),
        CsvColumns{ice ? CsvEditor::ice : CsvEditor::bed,
                   window.scene().contourColour.colourParameter},
        [&window](const GridFieldValues& shown, const GridFieldsCheck& check) {
            // Sampling a large grid runs inside OK; the cursor says so meanwhile.
            const GridFieldsCheck busy = [&check, &window](const GridFieldValues& values) {
                std::optional<FieldFailure> refusal;
                {
                    // Scoped in its own block so the busy cursor goes away as soon as the check
                    // returns, before the progress display is closed and the dialog resumes.
                    const BusyCursor cursor;
                    refusal = check(values);
                }
                // Runs after every check, whether it refused the values or accepted them.
                window.endProgress();
                return refusal;
            };
            return askGridFieldsInDialog(&window, window.user(), shown, busy);
        },
        window.progressCallback()};
}

}  // namespace

void bindCsvCommands(EditorWindow& window) {
    withEditorCommands(window.kind(), [&window]<class Id> {
        window.bind(Id::DumpNodalCsv, [&window] { dumpNodalCsv(contextOf(window)); });
        window.bind(Id::DumpGridCsv, [&window] { dumpGridCsv(contextOf(window)); });
        window.bind(Id::ExtractSectionCsv, [&window] { extractSectionCsv(contextOf(window)); });
        window.bind(Id::ExtractPointsCsv, [&window] { extractPointsCsv(contextOf(window)); });
    });
}

}  // namespace vorn::shell
