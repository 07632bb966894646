#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace holdara::ui {

// What one notice says, and the one thing it offers to do.
struct Notice {
    QString summary;
    QString body;
    // The action's label; activating the notice itself does the same. Empty
    // for a notice that only tells.
    QString action;

    bool operator==(const Notice&) const = default;
};

// The desktop's notification service (org.freedesktop.Notifications on the
// session bus). Each subject has at most one notice, which a newer one for
// the same subject replaces in place. Actions are offered only where the
// server lists the "actions" capability. Without a server nothing is shown
// and nothing retried; a server that appears later is used from then on.
// Every call is asynchronous, so a server in this very thread can answer.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";
    static constexpr const char* interface = "org.freedesktop.Notifications";

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    // Shows the notice, or puts it in place of the subject's shown one.
    void show(const QString& subject, const Notice& notice);
    // Takes the subject's notice off the desktop, when one is there.
    void close(const QString& subject);

Q_SIGNALS:
    // The user chose the action of the subject's notice, or the notice itself.
    void activated(const QString& subject);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    enum class Server { unknown, asking, ready, absent };

    // One subject's notice: the server's id once shown, and what is to be
    // sent once the call under way has been answered.
    struct Slot {
        uint id = 0;
        bool sending = false;
        std::optional<Notice> next;
        bool closeNext = false;
    };

    void askCapabilities();
    void askServerName();
    void sendPending();
    void send(const QString& subject);
    void serverAbsent(const QString& why);
    std::optional<QString> subjectOf(uint id) const;

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    Server server_ = Server::unknown;
    bool offersActions_ = false;
    bool defaultIsAButton_ = false;
    QHash<QString, Slot> slots_;
};

}  // namespace holdara::ui
