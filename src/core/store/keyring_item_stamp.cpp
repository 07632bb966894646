/*
 * Identifies a keyring item and its last change time over the session D-Bus, without fetching the
 * secret. It makes two calls in order. SearchItems finds the item's path from its attributes, then
 * Properties.Get reads that item's Modified property. Any reply of an unexpected shape or type
 * gives nullopt.
 */
#include "store/keyring_item_stamp.h"

#include <qcoro/qcorodbuspendingcall.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMap>

namespace holdara {

namespace {

constexpr int callTimeoutMs = 5000;
const QString secretService = QStringLiteral("org.freedesktop.secrets");

// Without a session bus it returns a default QDBusMessage, whose type is InvalidMessage, so every
// caller's ReplyMessage check fails.
QCoro::Task<QDBusMessage> call(QDBusMessage message) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return QDBusMessage();
    // A timeout or service error comes back as an ErrorMessage rather than throwing.
    co_return co_await bus.asyncCall(message, callTimeoutMs);
}

}  // namespace

QCoro::Task<std::optional<KeyringItemStamp>> KeyringItemStamp::of(QString service,
                                                                  QString account) {
    // The attributes the keyring library files its items under.
    QDBusMessage search = QDBusMessage::createMethodCall(
        secretService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    using Attributes = QMap<QString, QString>;
    // Registration runs once, through a static's initialiser, so the QMap marshals as a
    // string-to-string D-Bus dictionary.
    static const bool registered = (qDBusRegisterMetaType<Attributes>(), true);
    Q_UNUSED(registered);
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}});
    const QDBusMessage found = co_await call(search);
    // SearchItems replies with two path lists: first the unlocked items, then the locked ones.
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().size() != 2) {
        co_return std::nullopt;
    }
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(found.arguments().at(0));
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(found.arguments().at(1));
    // Exactly one unlocked item and no locked ones are required. One unlocked plus one locked, or
    // two unlocked, give nullopt.
    if (unlocked.size() != 1 || !locked.isEmpty()) co_return std::nullopt;

    const QString path = unlocked.first().path();
    QDBusMessage get = QDBusMessage::createMethodCall(
        secretService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // Properties.Get takes the interface name, then the property name.
    get << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Modified");
    const QDBusMessage answer = co_await call(get);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1) {
        co_return std::nullopt;
    }
    // The property value arrives wrapped in a D-Bus variant and is unwrapped here.
    const QVariant modified = qdbus_cast<QDBusVariant>(answer.arguments().at(0)).variant();
    // Only an unsigned 64-bit value is accepted as the time.
    if (modified.typeId() != QMetaType::ULongLong) co_return std::nullopt;
    co_return KeyringItemStamp{path, modified.toULongLong()};
}

}  // namespace holdara
