#include "widgets/desktop_window_hints.h"

#include <QWindow>

#include "views/x11_window.h"

namespace holdara::widgets {

void makeDesktopWidget(QWindow& window) {
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                    Qt::WindowDoesNotAcceptFocus);
    xcb_connection_t* connection = views::x11Connection();
    if (!connection) return;
    // Set on the unmapped window, where the manager reads them when it maps
    // it; Qt keeps states it does not manage itself when it shows the window.
    views::setX11Atoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    views::setX11Atoms(window, "_NET_WM_STATE",
                       {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                        "_NET_WM_STATE_SKIP_PAGER"});
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        views::x11Atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(connection);
}

}  // namespace holdara::widgets
