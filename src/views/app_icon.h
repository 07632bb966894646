#pragma once

#include <QIcon>

namespace holdara::views {

// Holdara's mark, as the launcher entry and the icon theme show it.
QIcon appIcon();
// Gives every window of the program the mark (_NET_WM_ICON) and names the
// launcher entry its windows belong to, so that the shell's overview, task
// switcher and title bars show Holdara rather than a stand-in.
void markWindowsAsHoldara();

}  // namespace holdara::views
