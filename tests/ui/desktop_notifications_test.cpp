/*
 * Checks DesktopNotifications over D-Bus against a test NotificationServer that records each
 * notify and close call and can invoke actions or dismiss notices. Calls go out asynchronously, so
 * each test pumps events until the server has seen them. pumpFor then lets late traffic arrive, so
 * that counts can be read as final. The cases cover the sent fields, the action list per server,
 * replacing a shown notice of the same subject, activation, closing, dismissal by the user, and
 * running with no server at all.
 */
#include "ui/desktop_notifications.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>

#include "core/app/app_fakes.h"
#include "support/log_capture.h"
#include "support/notification_server.h"
#include "support/qt_printers.h"

namespace holdara::ui {
namespace {

using test::NotificationServer;
using test::pumpUntil;

// A notice with an action label, which is sent under both the default and the open keys.
const Notice signIn{QStringLiteral("Fidelity session expired"), QStringLiteral("Sign in again."),
                    QStringLiteral("Sign in…")};
// A notice with an empty action label.
const Notice alert{QStringLiteral("Public down 3.1% today"), QStringLiteral("Total value"), {}};

// Lets the bus traffic of the moment settle.
void pumpFor(int ms) {
    // Processes events in slices of at most 5 ms until ms have passed; unlike pumpUntil, it has no
    // condition that ends it early.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(DesktopNotificationsBusTest, ANoticeIsSentOnceAsHoldaraWithItsActions) {
    NotificationServer server;
    ASSERT_TRUE(server.isServing());
    DesktopNotifications desktop;
    desktop.show(QStringLiteral("access/fidelity"), signIn);
    pumpUntil([&] { return !server.notifies().isEmpty(); });
    // Waits past the first notify, so that a duplicate notify would still be counted.
    pumpFor(100);

    ASSERT_EQ(server.notifies().size(), 1);
    const NotificationServer::Call& call = server.notifies().first();
    EXPECT_EQ(call.appName, QStringLiteral("Holdara"));
    EXPECT_EQ(call.appIcon, QStringLiteral("com.zelmor.Holdara"));
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("com.zelmor.Holdara"));
    // A replacesId of 0 asks the server for a new notice rather than an update.
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, signIn.summary);
    EXPECT_EQ(call.body, signIn.body);
    // Activating the notice itself ("default") does what its button does.
    EXPECT_EQ(call.actions, (QStringList{QStringLiteral("default"), signIn.action,
                                         QStringLiteral("open"), signIn.action}));
    // An expiry of -1 leaves the timeout to the server.
    EXPECT_EQ(call.expireTimeout, -1);
    // The capabilities are asked for once before this first notice.
    EXPECT_EQ(server.capabilityRequests(), 1);
}

// Xfce draws the "default" action as a button too: there, the notice offers
// it alone, so that each server shows one "Sign in…" button.
TEST(DesktopNotificationsBusTest, EachServerShowsOneButtonPerLabel) {
    // Server names as reported by the server; only the Xfce name gets the default action alone.
    const struct {
        const char* server;
        QStringList actions;
    } cases[] = {
        {"Xfce Notify Daemon", {"default", signIn.action}},
        {"gnome-shell", {"default", signIn.action, "open", signIn.action}},
        {"Plasma", {"default", signIn.action, "open", signIn.action}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        // The first argument turns the actions capability on, and the second sets the reported
        // server name.
        NotificationServer server(true, QString::fromUtf8(c.server));
        ASSERT_TRUE(server.isServing());
        DesktopNotifications desktop;
        desktop.show(QStringLiteral("access/fidelity"), signIn);
        pumpUntil([&] { return !server.notifies().isEmpty(); });
        EXPECT_EQ(server.notifies().first().actions, c.actions);
    }
}

TEST(DesktopNotificationsBusTest, WithoutTheActionsCapabilityANoticeOnlyTells) {
    NotificationServer server(false);
    DesktopNotifications desktop;
    desktop.show(QStringLiteral("access/fidelity"), signIn);
    pumpUntil([&] { return !server.notifies().isEmpty(); });
    // Without the actions capability, the notice carries no actions but keeps its body.
    EXPECT_TRUE(server.notifies().first().actions.isEmpty());
    EXPECT_EQ(server.notifies().first().body, signIn.body);
}

TEST(DesktopNotificationsBusTest, ANewerNoticeOfTheSameSubjectReplacesTheShownOne) {
    NotificationServer server;
    DesktopNotifications desktop;
    const QString subject = QStringLiteral("holdings/public");
    desktop.show(subject, alert);
    pumpUntil([&] { return server.notifies().size() == 1; });
    const uint id = server.notifies().first().id;

    // Asked for again and again before the server answered: the latest counts.
    Notice later = alert;
    // Three shows go out before the server answers; the middle ones may be dropped, but the last
    // must arrive.
    for (const char* text : {"2", "3", "4"}) {
        later.summary = QString::fromLatin1(text);
        desktop.show(subject, later);
    }
    pumpUntil([&] { return server.notifies().last().summary == QStringLiteral("4"); });
    pumpFor(100);
    EXPECT_LE(server.notifies().size(), 3);
    // Every later call replaces the first id, so the server still shows only one notice.
    for (const auto& call : server.notifies().mid(1)) EXPECT_EQ(call.replacesId, id);
    EXPECT_EQ(server.shown(), (QSet<uint>{id}));

    // Another subject is a notice of its own.
    desktop.show(QStringLiteral("total/public"), alert);
    pumpUntil([&] { return server.shown().size() == 2; });
    // A different subject starts again from replacesId 0.
    EXPECT_EQ(server.notifies().last().replacesId, 0u);
}

TEST(DesktopNotificationsBusTest, ActionsReachTheirSubjectAndClosingTakesTheNoticeAway) {
    NotificationServer server;
    DesktopNotifications desktop;
    QStringList activated;
    QObject::connect(&desktop, &DesktopNotifications::activated,
                     [&](const QString& subject) { activated << subject; });
    desktop.show(QStringLiteral("access/fidelity"), signIn);
    desktop.show(QStringLiteral("access/public"), alert);
    pumpUntil([&] { return server.shown().size() == 2; });
    const auto& calls = server.notifies();
    // Finds the Fidelity notice by its summary, because the two notifies may arrive in either
    // order.
    const uint fidelity = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
                              return call.summary == signIn.summary;
                          })->id;

    // Both the open and the default keys activate the subject; an unknown key and an id that was
    // never shown must not.
    server.invokeAction(fidelity, QStringLiteral("open"));
    server.invokeAction(fidelity, QStringLiteral("default"));
    server.invokeAction(fidelity, QStringLiteral("unknown-key"));
    server.invokeAction(fidelity + 100, QStringLiteral("open"));
    pumpUntil([&] { return activated.size() >= 2; });
    pumpFor(100);
    // Exactly two activations after the pause: the unknown key and the unknown id added nothing.
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated, QStringList(2, QStringLiteral("access/fidelity")));

    desktop.close(QStringLiteral("access/fidelity"));
    pumpUntil([&] { return !server.closeCalls().isEmpty(); });
    EXPECT_EQ(server.closeCalls(), (QList<uint>{fidelity}));
    EXPECT_FALSE(server.shown().contains(fidelity));
    // A closed notice is gone for good: the next one is new.
    desktop.show(QStringLiteral("access/fidelity"), signIn);
    pumpUntil([&] { return server.notifies().size() == 3; });
    EXPECT_EQ(server.notifies().last().replacesId, 0u);
    // Closing what is not shown asks nothing of the server.
    desktop.close(QStringLiteral("total/public"));
    pumpFor(100);
    // Still only the close for Fidelity, because total/public has no shown notice.
    EXPECT_EQ(server.closeCalls().size(), 1);
}

TEST(DesktopNotificationsBusTest, ANoticeTheUserDismissedIsNotReplacedButShownAnew) {
    NotificationServer server;
    DesktopNotifications desktop;
    desktop.show(QStringLiteral("total/public"), alert);
    pumpUntil([&] { return server.shown().size() == 1; });
    const uint first = server.notifies().first().id;
    // Dismissal by the user, as the server reports it; the pause lets that signal arrive before
    // the next show.
    server.dismiss(first);
    pumpFor(100);
    desktop.show(QStringLiteral("total/public"), alert);
    pumpUntil([&] { return server.notifies().size() == 2; });
    // A dismissed notice is not updated: the new one has replacesId 0 and a new id.
    EXPECT_EQ(server.notifies().last().replacesId, 0u);
    EXPECT_NE(server.notifies().last().id, first);
}

TEST(DesktopNotificationsBusTest, WithoutAServerNothingFailsAndNothingIsRetried) {
    // Captures lines logged under the holdara.ui category.
    test::LogCapture log("holdara.ui");
    DesktopNotifications desktop;
    desktop.show(QStringLiteral("access/fidelity"), signIn);
    pumpUntil([&] { return !log.lines().isEmpty(); });
    desktop.show(QStringLiteral("total/public"), alert);
    desktop.close(QStringLiteral("access/fidelity"));
    pumpFor(500);
    // The later show and close add no log lines and make no second attempt.
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("No desktop notifications")));

    // A server that comes later is used for what comes after it.
    NotificationServer server;
    // A server merely appearing does not make the model query it.
    pumpFor(200);
    EXPECT_EQ(server.capabilityRequests(), 0);
    desktop.show(QStringLiteral("total/public"), alert);
    pumpUntil([&] { return server.notifies().size() == 1; });
    // The capabilities are asked for only when the next notice is shown.
    EXPECT_EQ(server.capabilityRequests(), 1);
    EXPECT_EQ(server.notifies().first().summary, alert.summary);
}

}  // namespace
}  // namespace holdara::ui
