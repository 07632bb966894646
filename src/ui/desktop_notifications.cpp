/*
 * Sends notices to the freedesktop notification server over D-Bus, with one slot per subject. show
 * and close only record in the subject's slot what should happen next and then call sendPending.
 * sendPending first learns about the server through GetCapabilities and then GetServerInformation,
 * moving server_ from unknown through asking to ready, or to absent. Once the server is ready,
 * send handles each slot. A slot has at most one call in flight, and the reply to that call sends
 * whatever was recorded in the meantime. The server's ActionInvoked and NotificationClosed signals
 * are mapped back to subjects through the ids the server returned.
 */
#include "ui/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <utility>

#include "base/app_id.h"
#include "ui/ui_log.h"

namespace holdara::ui {

namespace {

// The freedesktop specification reserves the "default" key for a click on the notice itself.
// "open" is a second key that gives a visible button where "default" is not shown as one.
// onActionInvoked accepts both keys.
const QString defaultAction = QStringLiteral("default");
const QString namedAction = QStringLiteral("open");
// Sent both as the Notify app_icon argument and as the desktop-entry hint.
const QString desktopEntry = QString::fromLatin1(appId);

QDBusMessage call(const char* method) {
    return QDBusMessage::createMethodCall(
        QLatin1String(DesktopNotifications::service), QLatin1String(DesktopNotifications::path),
        QLatin1String(DesktopNotifications::interface), QLatin1String(method));
}

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      watcher_(QLatin1String(service), bus_, QDBusServiceWatcher::WatchForRegistration) {
    // A server that starts after us is asked again when there is something to show.
    connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // Only absent goes back to unknown, so the next show or close asks the new server. A
        // server state of asking or ready is left alone.
        if (server_ == Server::absent) server_ = Server::unknown;
    });
    // With no bus connection there is nothing to subscribe to; the first sendPending then marks
    // the server absent.
    if (!bus_.isConnected()) return;
    const QString name = QLatin1String(service);
    bus_.connect(name, QLatin1String(path), QLatin1String(interface),
                 QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus_.connect(name, QLatin1String(path), QLatin1String(interface),
                 QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

void DesktopNotifications::show(const QString& subject, const Notice& notice) {
    // operator[] creates the slot on first use. A newer notice replaces one still waiting to be
    // sent and cancels a close that was waiting.
    Slot& slot = slots_[subject];
    slot.next = notice;
    slot.closeNext = false;
    sendPending();
}

void DesktopNotifications::close(const QString& subject) {
    // Closing a subject that has no slot does nothing. Otherwise any waiting notice is dropped, so
    // the close wins.
    const auto found = slots_.find(subject);
    if (found == slots_.end()) return;
    found->next.reset();
    found->closeNext = true;
    sendPending();
}

void DesktopNotifications::sendPending() {
    // While the server state is asking nothing is sent; the server-name reply sets ready and calls
    // sendPending again, which sends everything recorded meanwhile.
    switch (server_) {
        case Server::unknown:
            askCapabilities();
            return;
        case Server::asking:
            return;
        case Server::absent:
            // Nothing to show them on: what was asked for is dropped.
            slots_.clear();
            return;
        case Server::ready:
            break;
    }
    // Sending may drop a slot.
    for (const QString& subject : slots_.keys()) send(subject);
}

void DesktopNotifications::askCapabilities() {
    if (!bus_.isConnected()) {
        serverAbsent(QStringLiteral("no session bus"));
        return;
    }
    server_ = Server::asking;
    // The watcher is parented to this object and deleted later from its own handler, once the
    // reply has been read.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call("GetCapabilities")), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        const QDBusPendingReply<QStringList> reply = *pending;
        if (reply.isError()) {
            serverAbsent(reply.error().name());
            return;
        }
        // Without the "actions" capability, send leaves every notice without buttons.
        offersActions_ = reply.value().contains(QStringLiteral("actions"));
        askServerName();
    });
}

void DesktopNotifications::askServerName() {
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call("GetServerInformation")), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        // GetServerInformation replies with name, vendor, version and specification version; only
        // the name (argument 0) is used. A failed reply still makes the server ready, with
        // defaultIsAButton_ false.
        const QDBusPendingReply<QString, QString, QString, QString> reply = *pending;
        // Xfce's server draws the "default" action as a button of its own;
        // the others leave it to a click on the notice.
        defaultIsAButton_ =
            !reply.isError() && reply.argumentAt<0>().contains(u"Xfce", Qt::CaseInsensitive);
        server_ = Server::ready;
        sendPending();
    });
}

// Every slot is cleared, so queued notices are lost, and ids of shown notices are forgotten.
void DesktopNotifications::serverAbsent(const QString& why) {
    server_ = Server::absent;
    qCDebug(lcUi) << "No desktop notifications:" << why;
    slots_.clear();
}

void DesktopNotifications::send(const QString& subject) {
    Slot& slot = slots_[subject];
    // A second call for the slot waits: the reply handler calls send again and picks up next or
    // closeNext then.
    if (slot.sending) return;
    if (slot.closeNext) {
        slot.closeNext = false;
        // An id of 0 means the server never gave one or the notice was already closed, so no
        // CloseNotification is sent and the slot is just removed.
        if (slot.id != 0) {
            QDBusMessage message = call("CloseNotification");
            message << slot.id;
            bus_.asyncCall(message);
        }
        slots_.remove(subject);
        return;
    }
    if (!slot.next) return;
    // std::exchange takes the notice and leaves next empty, so each recorded notice is sent once.
    const Notice notice = *std::exchange(slot.next, std::nullopt);

    QStringList actions;
    // Example with the label "View": on Xfce the actions are ["default","View"]; elsewhere they
    // are ["default","View","open","View"], where "default" covers a click on the notice and
    // "open" draws the button.
    if (offersActions_ && !notice.action.isEmpty()) {
        // One button with the label on every server.
        actions = {defaultAction, notice.action};
        if (!defaultIsAButton_) actions << namedAction << notice.action;
    }
    const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry}};
    QDBusMessage message = call("Notify");
    // The arguments follow Notify's order: app name, replaces_id, icon, summary, body, actions,
    // hints, timeout. A slot.id of 0 asks for a new notice, while the stored id replaces the one
    // shown. A timeout of -1 leaves expiry to the server.
    message << QStringLiteral("Holdara") << slot.id << desktopEntry << notice.summary << notice.body
            << actions << hints << int(-1);
    slot.sending = true;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, subject] {
        pending->deleteLater();
        const QDBusPendingReply<uint> reply = *pending;
        const auto found = slots_.find(subject);
        // The slot may be gone by now, for example after serverAbsent cleared every slot; the
        // reply is then ignored.
        if (found == slots_.end()) return;
        found->sending = false;
        if (reply.isError()) {
            // The server went away, or refused this one notice.
            qCDebug(lcUi) << "A notice was not shown:" << reply.error().name();
            // Only ServiceUnknown marks the server absent. Any other error keeps the slot and its
            // old id, and goes on to what is queued.
            if (reply.error().type() == QDBusError::ServiceUnknown) {
                serverAbsent(reply.error().name());
                return;
            }
        } else {
            found->id = reply.value();
        }
        // Sends whatever show or close recorded while this call was in flight.
        send(subject);
    });
}

std::optional<QString> DesktopNotifications::subjectOf(uint id) const {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        // A linear scan over the slots. The id 0 is never matched, so a signal cannot land on a
        // subject whose notice has no server id yet.
        if (id != 0 && it->id == id) return it.key();
    }
    return std::nullopt;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) {
    // Keys other than the two this class sends are ignored.
    if (key != defaultAction && key != namedAction) return;
    if (const auto subject = subjectOf(id)) Q_EMIT activated(*subject);
}

void DesktopNotifications::onClosed(uint id, uint /*reason*/) {
    const auto subject = subjectOf(id);
    if (!subject) return;
    Slot& slot = slots_[*subject];
    // The next notice of the subject is a new one.
    slot.id = 0;
    // The slot is kept only when a call is in flight or a notice waits; otherwise the subject is
    // forgotten until its next show.
    if (!slot.sending && !slot.next) slots_.remove(*subject);
}

}  // namespace holdara::ui
