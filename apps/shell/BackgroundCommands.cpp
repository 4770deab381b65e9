/*
 * Lets the user pick a background photo and place it: a file chooser, then the Photo Organizer
 * dialog seeded with the current placement, then the background placed anew when OK yields a
 * placement. The view is redrawn whether or not anything changed.
 */
#include "apps/shell/BackgroundCommands.h"

#include "apps/shell/MainFrame.h"
#include "apps/shell/PhotoOrganizerDialog.h"
#include "platform/Prompter.h"
#include "render/BackgroundImage.h"

namespace vorn::shell {

void chooseBackground(MainFrame& frame, const std::function<void()>& switchOn) {
    const std::optional<std::string> path = frame.user().openFile(
        {PhotoOrganizer::kSelectPhotoFilter, "", PhotoOrganizer::kSelectPhotoTitle, ""});
    if (path) {
        // Runs only once a file was chosen, before the dialog, so it stays switched on even when
        // the dialog is cancelled.
        if (switchOn) switchOn();
        BackgroundImage& background = frame.background();
        std::optional<GeoReference> previous;
        // The current placement is the dialog's fallback when neither source is ticked.
        if (background.loaded())
            previous = GeoReference{background.pixelSizeX, background.pixelSizeY,
                                    background.originX, background.originY};
        PhotoOrganizerDialog dialog(*path, frame.user(), previous, &frame);
        if (dialog.exec() == QDialog::Accepted && dialog.placement()) {
            const PhotoOrganizer::Placement& placed = *dialog.placement();
            background.place(placed.photo, placed.geo.pixelSizeX, placed.geo.pixelSizeY,
                             placed.geo.originX, placed.geo.originY);
        }
    }
    // Redrawn also after a cancelled chooser or dialog.
    frame.view().redraw();
}

}  // namespace vorn::shell
