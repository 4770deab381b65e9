#pragma once
// How wide a small dialog must be for its title bar to show the whole caption.
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace vorn {

// The caption's width in a bold title font, with room for the title bar's icon
// and buttons. A dialog whose fields are narrower than its caption widens one
// full-width child to this, so that window managers do not cut the caption short.
inline int captionRoom(const QWidget& window) {
    constexpr int kTitleBarButtonsWidth = 120;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarButtonsWidth;
}

}  // namespace vorn
