#pragma once

class QWindow;

namespace holdara::widgets {

// Makes a window a desktop widget: frameless, never focused, kept below
// ordinary windows, on every workspace and out of the task bar and pager.
// Call before the window is first shown. On X11 the window is typed
// _NET_WM_WINDOW_TYPE_DESKTOP, the type window managers keep in the bottom
// layer without decorations and out of focus cycling (a dock would be
// stacked above ordinary windows), and it carries the states below, sticky,
// skip-taskbar and skip-pager for managers that ignore the type.
void makeDesktopWidget(QWindow& window);

}  // namespace holdara::widgets
