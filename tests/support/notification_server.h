#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace holdara::test {

// A notification server (org.freedesktop.Notifications) on the test session
// bus, over a connection of its own so that calls travel the bus. It records
// every Notify and CloseNotification, lists the "actions" capability or not,
// and plays the user: choosing an action, dismissing a notice. It answers from
// the thread it lives in, so a client there must call it asynchronously.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;  // what the server answered
    };

    // `name` is what GetServerInformation answers first, as the shells name
    // their servers ("Xfce Notify Daemon", "Plasma", "gnome-shell").
    explicit NotificationServer(bool offersActions = true,
                                QString name = QStringLiteral("Holdara test server"));
    // Gives the name up.
    ~NotificationServer() override;

    // Whether it owns the name.
    bool isServing() const { return serving_; }

    const QList<Call>& notifies() const { return notifies_; }
    const QList<uint>& closeCalls() const { return closeCalls_; }
    int capabilityRequests() const { return capabilityRequests_; }
    // The notices on the desktop now.
    const QSet<uint>& shown() const { return shown_; }

    // The user chose `key` on notice `id`.
    void invokeAction(uint id, const QString& key);
    // The user dismissed notice `id`.
    void dismiss(uint id);

public Q_SLOTS:
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version,
                                              QString& specVersion);

private:
    void emitSignal(const char* name, const QVariantList& arguments);
    void closeNotice(uint id, uint reason);

    QString connectionName_;
    QDBusConnection connection_;
    bool offersActions_;
    QString name_;
    bool serving_ = false;
    uint lastId_ = 0;
    int capabilityRequests_ = 0;
    QList<Call> notifies_;
    QList<uint> closeCalls_;
    QSet<uint> shown_;
};

}  // namespace holdara::test
