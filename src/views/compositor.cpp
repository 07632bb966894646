/*
 * Tells whether an X compositing manager is running by checking whether the _NET_WM_CM_S selection
 * for the default screen has an owner; with no X connection, it answers true.
 */
#include "views/compositor.h"

#include "views/x11_window.h"

#include <cstdlib>
#include <string>

namespace holdara::views {

bool compositorRunning() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return true;
    // The default screen's number, as the display name gives it.
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // A null name parses the DISPLAY environment; if parsing fails, screen stays 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen)) std::free(host);
    const xcb_atom_t selection =
        x11Atom(connection, "_NET_WM_CM_S" + std::to_string(screen), /*onlyIfExists=*/true);
    // If the atom was never interned, no manager can own it.
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed request counts as no compositor.
    if (!owner) return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

}  // namespace holdara::views
