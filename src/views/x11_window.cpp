/*
 * Sets X11 window properties on Qt windows through the process's own XCB connection, which is
 * looked up only on the xcb platform. Atom names are interned one round trip at a time, and the
 * atoms replace a window property as a 32-bit list.
 */
#include "views/x11_window.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <vector>

namespace holdara::views {

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t x11Atom(xcb_connection_t* connection, const std::string& name, bool onlyIfExists) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.c_str());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // A failed request leaves the reply null, which gives XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void setX11Atoms(QWindow& window, const char* property, std::initializer_list<const char*> names) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    // Makes sure a native window exists, so winId() names a real X window.
    window.create();
    std::vector<xcb_atom_t> values;
    for (const char* name : names) values.push_back(x11Atom(connection, name));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        x11Atom(connection, property), XCB_ATOM_ATOM, 32, uint32_t(values.size()),
                        values.data());
    // Sends the change now, because no reply is awaited that would flush it.
    xcb_flush(connection);
}

void keepOutOfTaskbar(QWindow& window) {
    setX11Atoms(window, "_NET_WM_STATE",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

}  // namespace holdara::views
