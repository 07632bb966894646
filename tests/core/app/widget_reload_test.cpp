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
    int received = 0;
public Q_SLOTS:
    void onReload() { ++received; }
};

TEST(WidgetReloadTest, AnotherClientOfTheSessionBusReceivesTheSignal) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "needs a session bus: run through scripts/test-session.sh";
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("widget-host"));
    ASSERT_TRUE(other.isConnected());
    Listener listener;
    ASSERT_TRUE(other.connect(QString(), QLatin1String(WidgetBus::reloadPath),
                              QLatin1String(WidgetBus::reloadInterface),
                              QLatin1String(WidgetBus::reloadSignal), &listener, SLOT(onReload())));

    DBusWidgetReloader reloader;
    reloader.reloadAllTimelines();
    reloader.reloadAllTimelines();
    test::pumpUntil([&] { return listener.received == 2; });
    EXPECT_EQ(listener.received, 2);

    other.disconnect(QString(), QLatin1String(WidgetBus::reloadPath),
                     QLatin1String(WidgetBus::reloadInterface),
                     QLatin1String(WidgetBus::reloadSignal), &listener, SLOT(onReload()));
    QDBusConnection::disconnectFromBus(QStringLiteral("widget-host"));
}

}  // namespace
}  // namespace holdara

#include "widget_reload_test.moc"
