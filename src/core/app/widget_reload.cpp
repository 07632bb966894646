#include "app/widget_reload.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "base/widget_bus.h"

namespace holdara {

void DBusWidgetReloader::reloadAllTimelines() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.send(QDBusMessage::createSignal(QLatin1String(WidgetBus::reloadPath),
                                        QLatin1String(WidgetBus::reloadInterface),
                                        QLatin1String(WidgetBus::reloadSignal)));
}

}  // namespace holdara
