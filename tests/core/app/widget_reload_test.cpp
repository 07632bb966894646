/*
 * Checks that DBusWidgetReloader emits the reload signal on the session bus, and that a separate
 * named connection, standing in for the widget host, receives each signal with its privacy level
 * as text. The listener is matched by the path, interface and signal name in WidgetBus, with an
 * empty service so any sender matches. At the end it is unhooked and its connection closed.
 */
#include "app/widget_reload.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include "base/widget_bus.h"
#include "core/app/app_fakes.h"

namespace holdara {
namespace {

// Collects the reload signals another client of the bus sees.
class Listener : public QObject {
    Q_OBJECT
public:
    // Count of signals seen, which pumpUntil waits on.
    int received = 0;
    QStringList levels;
public Q_SLOTS:
    void onReload(const QString& privacy) {
        ++received;
        levels << privacy;
    }
};

TEST(WidgetReloadTest, AnotherClientOfTheSessionBusReceivesTheSignal) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "needs a session bus: run through scripts/test-session.sh";
    // A connection opened under its own name is a bus client distinct from sessionBus, so the
    // signal has to travel across the bus.
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("widget-host"));
    ASSERT_TRUE(other.isConnected());
    Listener listener;
    ASSERT_TRUE(other.connect(
        QString(), QLatin1String(WidgetBus::reloadPath), QLatin1String(WidgetBus::reloadInterface),
        QLatin1String(WidgetBus::reloadSignal), &listener, SLOT(onReload(QString))));

    DBusWidgetReloader reloader;
    reloader.reloadAllTimelines(PrivacyMode::all);
    reloader.reloadAllTimelines(PrivacyMode::off);
    // Delivery happens through the event loop, so the counts only move while events are pumped.
    test::pumpUntil([&] { return listener.received == 2; });
    EXPECT_EQ(listener.received, 2);
    // all and off are the text forms of the two modes, in sending order.
    EXPECT_EQ(listener.levels, (QStringList{"all", "off"}));

    other.disconnect(QString(), QLatin1String(WidgetBus::reloadPath),
                     QLatin1String(WidgetBus::reloadInterface),
                     QLatin1String(WidgetBus::reloadSignal), &listener, SLOT(onReload(QString)));
    QDBusConnection::disconnectFromBus(QStringLiteral("widget-host"));
}

}  // namespace
}  // namespace holdara

#include "widget_reload_test.moc"
