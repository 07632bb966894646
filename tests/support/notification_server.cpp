/*
 * Serves the org.freedesktop.Notifications interface on a private session-bus connection,
 * exporting its scriptable slots and claiming the well-known name. Notify and CloseNotification
 * record each call and keep the set of shown ids. The test plays the user with invokeAction and
 * dismiss. Closing a shown id emits NotificationClosed with its reason, once per id.
 */
#include "support/notification_server.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace holdara::test {

namespace {

constexpr auto service = "org.freedesktop.Notifications";
constexpr auto path = "/org/freedesktop/Notifications";

// Each server gets its own connection name, e.g. notification-server-1 then notification-server-2,
// so a second server opens a second connection; asking for an existing name returns the connection
// already open.
QString nextConnectionName() {
    static int count = 0;
    return QStringLiteral("notification-server-%1").arg(++count);
}

// Reasons of NotificationClosed.
constexpr uint dismissedByUser = 2;
// 2 and 3 are the close reasons the Notifications specification gives for a dismissal by the user
// and for a CloseNotification call.
constexpr uint closedByCall = 3;

}  // namespace

NotificationServer::NotificationServer(bool offersActions, QString name)
    : connectionName_(nextConnectionName()),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)),
      offersActions_(offersActions),
      name_(std::move(name)) {
    // The && chain stops at the first failure; registerService fails when another owner already
    // holds the name.
    serving_ = connection_.isConnected() &&
               connection_.registerObject(QLatin1String(path), this,
                                          QDBusConnection::ExportScriptableSlots) &&
               connection_.registerService(QLatin1String(service));
}

NotificationServer::~NotificationServer() {
    if (serving_) connection_.unregisterService(QLatin1String(service));
    // The object path is unregistered whatever serving_ says, because registration may have
    // succeeded before the name was refused.
    connection_.unregisterObject(QLatin1String(path));
    QDBusConnection::disconnectFromBus(connectionName_);
}

QStringList NotificationServer::GetCapabilities() {
    ++capabilityRequests_;
    QStringList capabilities{QStringLiteral("body")};
    if (offersActions_) capabilities << QStringLiteral("actions");
    return capabilities;
}

// QtDBus sends the three reference parameters as further reply values after the returned name,
// which therefore comes first in the reply.
QString NotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                 QString& specVersion) {
    vendor = QStringLiteral("Holdara tests");
    version = QStringLiteral("1.0");
    specVersion = QStringLiteral("1.2");
    return name_;
}

uint NotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                const QString& summary, const QString& body,
                                const QStringList& actions, const QVariantMap& hints,
                                int expireTimeout) {
    // A notice still shown keeps its id when replaced; a closed one gets a new one.
    const uint id = shown_.contains(replacesId) ? replacesId : ++lastId_;
    // For example, Notify with replacesId 0 answers 1, then 2; replacing 2 while it is shown
    // answers 2; replacing 2 after it closed answers 3. Ids start at 1, so 0 is never in shown_.
    shown_.insert(id);
    notifies_.append(
        {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

void NotificationServer::CloseNotification(uint id) {
    // Recorded even for an id that is not shown, which then emits no signal.
    closeCalls_.append(id);
    closeNotice(id, closedByCall);
}

void NotificationServer::invokeAction(uint id, const QString& key) {
    emitSignal("ActionInvoked", {id, key});
}

void NotificationServer::dismiss(uint id) {
    closeNotice(id, dismissedByUser);
}

void NotificationServer::closeNotice(uint id, uint reason) {
    // An id that is not shown, or already closed, emits nothing, so each notice gets at most one
    // NotificationClosed.
    if (!shown_.remove(id)) return;
    emitSignal("NotificationClosed", {id, reason});
}

void NotificationServer::emitSignal(const char* name, const QVariantList& arguments) {
    // Sent from the object path with the service name as interface, on the server's own
    // connection.
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(path), QLatin1String(service),
                                                     QLatin1String(name));
    signal.setArguments(arguments);
    connection_.send(signal);
}

}  // namespace holdara::test
