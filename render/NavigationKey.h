#pragma once

namespace vorn {

// The keys the drawing view tells apart, as the toolkit-free layers see them:
// the pan and background-nudge keys of ViewNavigation, and Escape, which a
// mouse mode may take to cancel its gesture.
enum class NavigationKey { Left, Up, Right, Down, A, W, D, S, Enter, Escape, Other };

}  // namespace vorn
