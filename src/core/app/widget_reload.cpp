/*
 * Broadcasts the widget host's reload signal on the session bus, carrying the privacy mode as a
 * single string argument.
 */
#include "app/widget_reload.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "base/widget_bus.h"

namespace holdara {

void DBusWidgetReloader::reloadAllTimelines(PrivacyMode privacy) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, the reload is dropped silently.
    if (!bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(WidgetBus::reloadPath),
                                                     QLatin1String(WidgetBus::reloadInterface),
                                                     QLatin1String(WidgetBus::reloadSignal));
    signal << QString::fromLatin1(rawValue(privacy));
    bus.send(signal);
}

}  // namespace holdara
