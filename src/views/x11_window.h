#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <string>

class QWindow;

namespace holdara::views {

// The X11 connection of this process; null on Wayland, off screen and elsewhere.
xcb_connection_t* x11Connection();
// The atom of `name`; XCB_ATOM_NONE when it does not exist and `onlyIfExists`.
xcb_atom_t x11Atom(xcb_connection_t* connection, const std::string& name,
                   bool onlyIfExists = false);
// Replaces an atom-list property of the window (created first when needed).
void setX11Atoms(QWindow& window, const char* property, std::initializer_list<const char*> names);
// Keeps a window out of the task bar and the pager. Call before each show:
// window managers drop these states when a window is hidden, and Qt keeps
// states it does not manage itself when it maps the window.
void keepOutOfTaskbar(QWindow& window);

}  // namespace holdara::views
