#pragma once

#include <QCommandLineOption>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "base/app_bus.h"

namespace holdara::ui {

// One application per user session: the first launch owns a name on the
// session bus and serves org.freedesktop.Application there; a later launch
// hands its request to that instance instead of starting a second one.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Request {
        activate,
        settings,
        refresh,
        fidelityPanel,
        publicPanel,
        privacyOff,
        privacyAmounts,
        privacyAll,
        privacyToggle
    };
    Q_ENUM(Request)
    enum class Claim { owned, heldByAnother, noBus };

    static constexpr const char* defaultService = AppBus::service;
    static constexpr const char* objectPath = AppBus::path;

    explicit SingleInstance(QDBusConnection connection = QDBusConnection::sessionBus(),
                            QString service = QString::fromLatin1(defaultService),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // The options a launch takes: each a request, and --autostart.
    static QList<QCommandLineOption> commandLineOptions();
    // What the command line asks for: --settings, --refresh, --privacy LEVEL,
    // else activate; none for a privacy level it does not know.
    static std::optional<Request> requestFrom(const QStringList& arguments);
    // The privacy action's parameter for a privacy request: "off", "amounts",
    // "all" or "toggle"; empty for any other request.
    static QString privacyLevel(Request request);
    // Whether the login item started this launch (--autostart).
    static bool startedAtLogin(const QStringList& arguments);

    // Takes the name and starts serving requests.
    Claim claim();
    // Asks the instance that owns the name to act; false when none answered.
    bool forward(Request request, int timeoutMs = 5000);

public Q_SLOTS:
    // org.freedesktop.Application, as a launcher or a second launch calls it.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& name, const QVariantList& parameter,
                                     const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);

Q_SIGNALS:
    void requested(holdara::ui::SingleInstance::Request request);

private:
    QDBusConnection connection_;
    QString service_;
    bool owned_ = false;
};

}  // namespace holdara::ui
