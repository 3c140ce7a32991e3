// How wide a window must be for the window manager to show its whole title.
#pragma once

#include <QString>

namespace ui::qt {

// The width of the title's text and of what a title bar takes beside it (the window manager's
// buttons and margins), at most the width of the screen.
int TitleBarWidth(const QString& title);

}  // namespace ui::qt
