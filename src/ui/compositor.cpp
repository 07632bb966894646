#include "ui/compositor.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <string>

namespace holdara::ui {

bool compositorRunning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return true;
    xcb_connection_t* connection = x11->connection();
    // Off screen with DISPLAY set there is an X11 interface but no connection.
    if (!connection) return true;
    // The default screen's number, as the display name gives it.
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    if (xcb_parse_display(nullptr, &host, &display, &screen)) std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom) return false;
    const bool known = atom->atom != XCB_ATOM_NONE;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (!known) return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner) return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

}  // namespace holdara::ui
