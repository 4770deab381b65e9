#pragma once
// "&Background..." of the three programs: the photo file, the Photo Organizer
// over it, and on OK the photograph and its georeference handed to the
// program's background, which every view draws under its scene.
#include <functional>

namespace vorn::shell {

class MainFrame;

// Runs "&Background...": asks for the photo; on a choice calls `switchOn` (the
// view's "Backgroun&d" switch goes on) and shows the Photo Organizer, whose OK
// replaces the background and forgets its nudge. Redraws whatever the outcome.
void chooseBackground(MainFrame& frame, const std::function<void()>& switchOn);

}  // namespace vorn::shell
