#include "app/widget_reload.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace holdara {

void DBusWidgetReloader::reloadAllTimelines() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.send(QDBusMessage::createSignal(QLatin1String(WidgetReload::path),
                                        QLatin1String(WidgetReload::interface),
                                        QLatin1String(WidgetReload::signal)));
}

}  // namespace holdara
