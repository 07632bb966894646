#include "ui/tray_host.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <cstdlib>
#include <memory>
#include <string>

#include "views/x11_window.h"

namespace holdara::ui {

namespace {

constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* watcherPath = "/StatusNotifierWatcher";
// Plasma's watcher lives in kded, which can be busy for a second or more
// while the session starts; one that does not answer by then counts as none.
constexpr int watcherTimeoutMs = 2000;

}  // namespace

bool statusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (!bus.interface()->isServiceRegistered(QLatin1String(watcherService)).value()) return false;
    // What Qt's tray asks the watcher before it uses it.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QLatin1String(watcherService), QLatin1String(watcherPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(watcherService) << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, watcherTimeoutMs);
    return reply.isValid() && reply.value().variant().toBool();
}

bool xembedTrayPresent() {
    xcb_connection_t* connection = views::x11Connection();
    if (!connection) return false;
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) std::free(host);
    const xcb_atom_t selection =
        views::x11Atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace holdara::ui
